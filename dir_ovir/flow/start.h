// The one way to start the game: the shipped game, the developer tools, the
// benchmarks, the fuzzers and the tests all come through startGame, so the
// window, the log and the resources are set up the same way everywhere.
#pragma once

#include "yarn/yarn.h"

// Whether the run keeps run.log: emptied at start, the failure that ends the
// run appended to it. Tools leave a player's run.log untouched.
enum class RunLog { Kept, None };
// Whether the game's pictures and sound effects are registered (loadResources).
enum class Resources { Loaded, None };

struct StartOptions {
    // The front end's choice: the platform's window and sound device, or
    // none (SDL's dummy drivers, unless the environment names drivers).
    YarnDrivers drivers = YarnDrivers::Platform;
    RunLog runLog = RunLog::Kept;
    Resources resources = Resources::Loaded;
};

// How the shipped game starts.
inline constexpr StartOptions kGameStart{};
// How the developer tools and benchmarks start: headless, no run.log.
inline constexpr StartOptions kToolStart{YarnDrivers::Headless, RunLog::None, Resources::Loaded};

// Starts the media layer with the game's caption, window size and full-screen
// setting on the drivers chosen (Yarn_init), then registers the resources if
// asked. Failures are raised unchanged; the caller shuts the media layer down
// (Yarn_quit).
void startGame(const StartOptions& options = kGameStart);
