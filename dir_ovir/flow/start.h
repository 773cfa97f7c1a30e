// The one way to start the game: the shipped game, the developer tools, the
// benchmarks, the fuzzers and the tests all come through startGame, so the
// window, the log and the resources are set up the same way everywhere.
#pragma once

struct StartOptions {
    // SDL's dummy video and audio drivers, unless the environment names
    // drivers: no window on the desktop and no sound device needed.
    bool headless = false;
    // Empty run.log at start and append the failure that ends the run to it.
    // Tools leave a player's run.log untouched.
    bool runLog = true;
    // Register the game's pictures and sound effects (loadResources).
    bool resources = true;
};

// How the shipped game starts.
inline constexpr StartOptions kGameStart{};
// How the developer tools and benchmarks start: headless, no run.log.
inline constexpr StartOptions kToolStart{true, false, true};

// Starts the media layer with the game's caption, window size and full-screen
// setting (Yarn_init), then registers the resources if asked. Failures are
// raised unchanged; the caller shuts the media layer down (Yarn_quit).
void startGame(const StartOptions& options = kGameStart);
