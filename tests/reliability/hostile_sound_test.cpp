// Music made by hand to get past the header checks or to crash the decoder,
// as the opening's tune on the real game (through the replay tool, which
// plays into the opening at once): every one ends the run with one line
// naming the file, within the time limit, with no sanitizer report. And a
// run.log that is a link is never written through.
#include "tests/support/run_program.h"
#include "tests/support/fixture.h"
#include "tests/support/hostile_ogg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::readFile;

namespace {

// z on the title, then the opening plays its tune.
constexpr const char* kIntoOpening = ".*10\nz\n.*100\n";
constexpr const char* kTune = "resource/sound/tuk2.ogg";

TEST(HostileMusic, EveryTuneThatCouldKillTheGameEndsItWithOneLine)
{
#ifndef QUORVIX_REPLAY_TOOL
    GTEST_SKIP() << "needs quorvix-replay, which this build leaves out";
#else
    const std::string line = std::string("Yarn_playBgm: ") + kTune + ": ";
    const std::string tooFar = "at byte 0: its three header packets are not within its first 1048576 bytes";
    const struct {
        const char* name;
        std::string bytes;
        std::string failure;  // found in the line after the file's name
    } cases[] = {
        {"a continued-packet flag", hostile_ogg::continuedFlag(),
         "at byte 0: codebook 0 has codeword lengths that make no whole prefix code"},
        {"a setup header more than 1 MiB in", hostile_ogg::farSetupHeader(), tooFar},
        {"an ordered codebook of 2^20 entries", hostile_ogg::hugeCodebooks(1u << 20, 1), " entries, more than 16384"},
        {"32 MiB of stream starts", hostile_ogg::startPages(32u << 20), tooFar},
        // Passes the checks; the helper's decoder refuses it, and the game's
        // own decoder never sees it (it leaks when it refuses a link).
        {"a second link that disagrees with itself", hostile_ogg::disagreeingSecondLink(),
         "the decoder refused it: not an Ogg Vorbis stream it can open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchDir scratch;
        testing_support::writeTestResources(testing_support::crlf("UUU\n@"));
        testing_support::writeFile(kTune, c.bytes);
        testing_support::writeFile("into_opening.rec", kIntoOpening);
        ProgramRun run;
        run.argv = {QUORVIX_REPLAY_TOOL, "--input", "into_opening.rec"};
        run.folder = scratch.path();
        run.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
        const ProgramResult result = runProgram(run);
        ASSERT_FALSE(testing_support::hasSanitizerReport(result.err)) << result.err;
        ASSERT_FALSE(result.timedOut) << "still running after " << run.timeoutSeconds << " s";
        EXPECT_EQ(result.exitStatus, 1) << result.howItEnded() << "\n" << result.err;
        const std::string said = "quorvix-replay: " + line;
        const std::size_t at = result.err.find(said);
        ASSERT_NE(at, std::string::npos) << result.err;
        EXPECT_NE(result.err.find(c.failure, at + said.size()), std::string::npos) << result.err;
        std::cout << c.name << ": " << result.err.substr(at, result.err.find('\n', at) - at) << " in "
                  << result.seconds << " s, peak " << result.peakKiB << " KiB\n";
    }
#endif
}

// run.log as a symbolic link and as a hard link to the map: the game says
// so in one line on standard output (twice: at the start and when its quit
// line cannot be logged) and exits with 1; the map keeps every byte.
TEST(LinkedRunLog, IsRefusedAndItsTargetKept)
{
    for (const bool symbolic : {true, false}) {
        SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
        testing_support::ScratchDir scratch;
        testing_support::writeTestResources(testing_support::crlf("UUU\n@"));
        const std::string map = "resource/dat/field.dat";
        const std::string before = readFile(map);
        if (symbolic)
            fs::create_symlink(map, "run.log");
        else
            fs::create_hard_link(map, "run.log");
        ProgramRun run;
        run.argv = {QUORVIX_GAME_BINARY};
        run.folder = scratch.path();
        run.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
        run.timeoutSeconds = 20;
        const ProgramResult result = runProgram(run);
        ASSERT_FALSE(testing_support::hasSanitizerReport(result.err)) << result.err;
        ASSERT_FALSE(result.timedOut) << "the game did not end";
        EXPECT_EQ(result.exitStatus, 1) << result.howItEnded() << "\n" << result.err;
        EXPECT_EQ(result.out, "run.log: a link to another file\nrun.log: a link to another file");
        EXPECT_EQ(readFile(map), before) << "the map was written through run.log";
    }
}

}  // namespace
