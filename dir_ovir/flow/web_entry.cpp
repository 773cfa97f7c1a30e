// The process entry of the browser build. With no arguments it is the game,
// exactly as the desktop entry runs it. With arguments (the page passes test
// arguments from its address) it plays a recording instead, with the replay
// tool's options plus --hold K, paced at the game's frame rate and drawn to
// the canvas: frame K on the page is the frame quorvix-replay --shot K saves.
#include "dir_ovir/flow/game_routine.h"
#include "dir_ovir/flow/random.h"
#include "tools/replay/options.h"
#include "tools/replay/replay.h"
#include "yarn/yarn.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

EM_JS(void, quorvix_held, (int frame), {
    if (Module['onQuorvixHold'])
        Module['onQuorvixHold'](frame);
});

void writeText(const char* text)
{
    std::fwrite(text, 1, std::strlen(text), stdout);
}

// The replay session of the test hook. It ends as a run of the game does:
// the failure that ends it (the page's quit included) is logged, status 0.
int playRecording(int argc, char** argv)
{
    replay::ReplayOptions options;
    try {
        options = replay::parseArguments(argc, argv, true);
    } catch (const replay::UsageError& error) {
        std::printf("quorvix-replay: %s\n", error.text.c_str());
        return 2;
    }
    options.paced = true;
    options.onHold = [](std::size_t frame) { quorvix_held(int(frame)); };
    // The replay session asks for SDL's dummy drivers unless drivers are
    // named; on the page the canvas and the Web Audio device are the ones.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    setenv("SDL_AUDIODRIVER", "emscripten", 1);
    try {
        const replay::ReplaySummary summary = replay::runReplay(options);
        std::fflush(stdout);
        std::fprintf(stderr, "quorvix-replay: %s\n", replay::summaryLine(summary).c_str());
    } catch (const std::exception& failure) {
        Yarn_log(failure);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    seedRandom(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));

    int status = 0;
    try {
        if (argc > 1)
            status = playRecording(argc, argv);
        else
            status = flow::main(std::vector<std::string>(argv, argv + argc));
    } catch (const std::exception& failure) {
        // The text as it stands: no line feed added, never used as a format.
        writeText(failure.what());
        status = 1;
    } catch (...) {
        writeText("unknown failure");
        status = 1;
    }
    std::fflush(stdout);
    // Ends the runtime even while the frame loop's sleeps are unwound, so the
    // page's onExit always hears the status.
    std::exit(status);
}
