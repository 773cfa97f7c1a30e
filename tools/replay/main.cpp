// quorvix-replay: plays a recording through the game headless.
//
//   quorvix-replay [--input FILE] [--from title|play] [--map FILE]
//                  [--frames N] [--trace] [--trace-file FILE] [--shot K:FILE.bmp]...
//                  [--no-draw]
//
// Run it from the folder that holds resource/. Exit status 0 after the run,
// 2 for bad options or input, 1 when the game itself fails.
#include "tools/replay/options.h"
#include "tools/replay/replay.h"
#include "yarn/yarn.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: quorvix-replay [--input FILE] [--from title|play] [--map FILE] [--frames N]\n"
    "                      [--trace] [--trace-file FILE] [--shot K:FILE.bmp]... [--no-draw]\n"
    "Plays recorded input through the game headless, from the folder holding resource/.\n"
    "  --input FILE   keys held per frame, one line each: z s L R D, . for none, R*40 for 40 frames\n"
    "                 (a regular file of at most 32 MiB)\n"
    "  --from WHERE   title (the default) or play (a new game straight away)\n"
    "  --map FILE     the map every game loads, in place of resource/dat/field.dat\n"
    "  --frames N     frames to run (default: the length of the input)\n"
    "  --trace        one JSON line per frame on standard output\n"
    "  --trace-file F the same lines into the file F, replaced only when whole\n"
    "  --shot K:FILE  save the frame shown after frame K as a BMP file (repeatable)\n"
    "  --no-draw      step the game without drawing\n";

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    replay::ReplayOptions options;
    try {
        options = replay::parseArguments(argc, argv);
    } catch (const replay::UsageError& error) {
        std::fprintf(stderr, "quorvix-replay: %s (see --help)\n", error.text.c_str());
        return 2;
    }
    try {
        const replay::ReplaySummary summary = replay::runReplay(options);
        std::fflush(stdout);
        // The summary is the run's result: a failure to write it is a failure.
        if (std::fprintf(stderr, "quorvix-replay: %s\n", replay::summaryLine(summary).c_str()) < 0 ||
            std::fflush(stderr) != 0)
            return 1;
        return 0;
    } catch (const std::exception& failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "quorvix-replay: %s\n", failure.what());
        return 1;
    }
}
