#include "tools/replay/page_replay.h"

#include "tools/replay/options.h"
#include "tools/replay/replay.h"
#include "yarn/yarn.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

namespace replay {

int playOnPage(int argc, char** argv, std::function<void(std::size_t)> onHold)
{
    ReplayOptions options;
    try {
        options = parseArguments(argc, argv, true);
    } catch (const UsageError& error) {
        std::printf("quorvix-replay: %s\n", error.text.c_str());
        return 2;
    }
    options.paced = true;
    options.onHold = std::move(onHold);
    // The replay session asks for SDL's dummy drivers unless drivers are
    // named; on the page the canvas and the Web Audio device are the ones.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    setenv("SDL_AUDIODRIVER", "emscripten", 1);
    try {
        const ReplaySummary summary = runReplay(options);
        std::fflush(stdout);
        std::fprintf(stderr, "quorvix-replay: %s\n", summaryLine(summary).c_str());
    } catch (const std::exception& failure) {
        Yarn_log(failure);
    }
    return 0;
}

}  // namespace replay
