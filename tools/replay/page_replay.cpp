/*
 * Turns the page's arguments into replay options, sets real-time pacing and the platform drivers
 * on them, and runs the replay until it ends, holds a frame or fails.
 */
#include "tools/replay/page_replay.h"

#include "tools/replay/options.h"
#include "tools/replay/replay.h"
#include "yarn/yarn.h"

#include <cstdio>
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
    // Set after parsing, so no argument can change it; startReplay then installs no manual clock.
    options.paced = true;
    options.onHold = std::move(onHold);
    // Drawn to the page's canvas and heard through its Web Audio device.
    options.drivers = YarnDrivers::Platform;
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
