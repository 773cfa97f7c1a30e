// A music file swapped between the loader's check and its open: while the
// game starts again and again, another thread keeps replacing the opening's
// tune, atomically, by a FIFO, by a 1 GB file without pages (a hole) and by
// the real tune. The loader checks and decodes the same open descriptor, so
// every start must end within the time limit with the loader's line or play
// on; none may hang on the FIFO or in the decoder's search of the hole.
#include "tests/support/fixture.h"
#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Starts in CI; QUORVIX_RACE_STARTS asks for more (200 for the full loop).
int startCount()
{
    const char* wanted = std::getenv("QUORVIX_RACE_STARTS");
    const int count = wanted ? std::atoi(wanted) : 0;
    return count > 0 ? count : 40;
}

TEST(SwapRace, MusicSwappedAfterItsCheckNeverHangsAStart)
{
#ifndef QUORVIX_REPLAY_TOOL
    GTEST_SKIP() << "needs quorvix-replay, which this build leaves out";
#else
    testing_support::ScratchDir scratch;
    const fs::path folder = fs::path(scratch.path()) / "game";
    fs::create_directories(folder);
    fs::create_directories(folder / "resource" / "sound");
    for (const char* part : {"image", "font", "dat", "yarn.bmp"})
        fs::create_symlink(fs::path(QUORVIX_SOURCE_DIR) / "resource" / part, folder / "resource" / part);
    const fs::path sounds = folder / "resource" / "sound";
    for (const auto& entry : fs::directory_iterator(fs::path(QUORVIX_SOURCE_DIR) / "resource" / "sound"))
        fs::copy_file(entry.path(), sounds / entry.path().filename());

    // The three stand-ins, each swapped in by a hard link renamed over the tune.
    const fs::path tune = sounds / "tuk2.ogg";
    const fs::path real = folder / "real.ogg", fifo = folder / "fifo.ogg", hole = folder / "hole.ogg";
    fs::copy_file(tune, real);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::ofstream(hole, std::ios::binary) << "OggS";
    fs::resize_file(hole, std::uintmax_t(1) << 30);
    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        const fs::path stand[] = {fifo, hole, real};
        const std::string spare = (folder / "swap.tmp").string();
        for (long i = 0; !stop; ++i) {
            unlink(spare.c_str());
            if (link(stand[i % 3].c_str(), spare.c_str()) == 0 && rename(spare.c_str(), tune.c_str()) == 0)
                ++swaps;
        }
    });

    // Into the opening, which starts the tune, and a little way on.
    std::ofstream(folder / "into_opening.rec") << ".*10\nz\n.*20\n";
    int played = 0, refused = 0;
    const int starts = startCount();
    for (int i = 0; i < starts; ++i) {
        testing_support::ProgramRun run;
        run.folder = folder.string();
        run.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
        run.argv = {QUORVIX_REPLAY_TOOL, "--input", "into_opening.rec"};
        run.timeoutSeconds = 10;
        const testing_support::ProgramResult result = testing_support::runProgram(run);
        ASSERT_FALSE(result.timedOut) << "start " << i << " hung";
        ASSERT_FALSE(testing_support::hasSanitizerReport(result.err)) << result.err;
        ASSERT_EQ(result.signal, 0) << "start " << i << ": " << result.err;
        if (result.exitStatus == 0) {
            ++played;
        } else {
            ASSERT_EQ(result.exitStatus, 1) << result.err;
            EXPECT_NE(result.err.find("quorvix-replay: Yarn_playBgm: resource/sound/tuk2.ogg: "), std::string::npos)
                << "start " << i << ": " << result.err;
            ++refused;
        }
    }
    stop = true;
    swapper.join();
    std::cout << starts << " starts, " << swaps << " swaps: " << played << " played on, " << refused
              << " refused\n";
#endif
}

}  // namespace
