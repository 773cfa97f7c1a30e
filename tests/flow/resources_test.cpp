// The resource table, and the game routine's one way out: every failure is
// logged to standard output and "run.log", and the routine returns 0.
#include "dir_ovir/flow/game_routine.h"
#include "dir_ovir/flow/resources.h"
#include "tests/support/fixture.h"
#include "tests/yarn/checks.h"
#include "yarn/system_calls.h"
#include "yarn/yarn.h"
#include "yarn/yarn_keys.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace testing_support;
using checks::failureText;

namespace {

// Runs the resource loader and the whole game routine against a scratch set of resource files. The
// loader tests start Yarn themselves and read the error text that a call raises; the routine tests
// leave the start to flow::main and compare its status, its standard output and run.log. Files are
// removed before loading to provoke a failure, and the paths are relative, so the scratch
// directory has to be the working directory.
class Resources : public ::testing::Test {
protected:
    void SetUp() override { writeTestResources(crlf("UUU\nU@U\nUUU")); }
    ScratchDir dir;
    // Declared after dir so that it is destroyed first, while the scratch directory object still
    // exists.
    checks::QuitMediaAtEnd quit;
};

TEST_F(Resources, EveryKeyCanBeDrawnOrPlayedOnceLoaded)
{
    startYarn();
    loadResources();
    for (const Resource& r : kResources) {
        const char* key = r.key;
        if (r.kind == ResourceKind::Picture) {
            EXPECT_EQ(failureText([key] { Yarn_draw(key, 0, 0, 0, 0, 16, 16); }), "(nothing raised)");
        } else if (r.kind == ResourceKind::Effect) {
            EXPECT_EQ(failureText([key] { Yarn_playWAV(key, 0); }), "(nothing raised)");
        }
    }
}

TEST_F(Resources, SecondRegistrationFailsOnTheFirstKey)
{
    startYarn();
    loadResources();
    // The first load must have succeeded for this text to appear: the key tuk is refused because
    // it is already registered.
    EXPECT_EQ(failureText(loadResources), "Yarn_loadBMP: Has exist key: tuk");
}

TEST_F(Resources, MissingMessageSheetStopsBeforeTheSounds)
{
    std::remove("resource/image/msg.bmp");
    startYarn();
    EXPECT_EQ(failureText(loadResources), "Yarn_loadBMP: Couldn't open resource/image/msg.bmp");
    // Loading stops at the failure without undoing earlier work: pictures registered before msg
    // stay, and no effect after it is reached.
    EXPECT_TRUE(Yarn_hasImage("tuk"));
    EXPECT_TRUE(Yarn_hasImage("field"));
    EXPECT_FALSE(Yarn_hasImage("msg"));
    for (const Resource& r : kResources) {
        if (r.kind == ResourceKind::Effect) {
            EXPECT_FALSE(Yarn_hasSound(r.key)) << r.key;
        }
    }
}

// The game routine as the process entry runs it, with what it printed.
struct GameRun {
    int status;
    std::string out;
};

GameRun runGame(std::vector<std::string> args = {"quorvix"})
{
    ::testing::internal::CaptureStdout();
    // Capture starts before the routine and is collected after it returns, so the text holds all
    // that one run printed.
    const int status = flow::main(args);
    return {status, ::testing::internal::GetCapturedStdout()};
}

TEST_F(Resources, GameRoutineLogsTheLoadersTextAndReturnsZero)
{
    std::remove("resource/image/msg.bmp");
    // Two files are missing, yet one line is expected, since the first failure ends the loading.
    std::remove("resource/sound/jump.wav");
    // SDL's dummy drivers need no display or sound device; they must be chosen before the routine
    // starts SDL.
    yarn_detail::setEnvironmentDefault("SDL_VIDEODRIVER", "dummy");
    yarn_detail::setEnvironmentDefault("SDL_AUDIODRIVER", "dummy");
    const GameRun run = runGame();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Yarn_loadBMP: Couldn't open resource/image/msg.bmp\n");
    EXPECT_EQ(readFile("run.log"), "Yarn_loadBMP: Couldn't open resource/image/msg.bmp\n");
}

TEST_F(Resources, GameRoutineLogsAMissingSoundWithItsPath)
{
    std::remove("resource/sound/itemget2.wav");
    yarn_detail::setEnvironmentDefault("SDL_VIDEODRIVER", "dummy");
    yarn_detail::setEnvironmentDefault("SDL_AUDIODRIVER", "dummy");
    const GameRun run = runGame();
    const std::string line =
        "Yarn_loadWAV: Couldn't open resource/sound/itemget2.wav (resource/sound/itemget2.wav)\n";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, line);
    EXPECT_EQ(readFile("run.log"), line);
}

TEST_F(Resources, GameRoutineEndsOnEscapeWithTheQuitLine)
{
    yarn_detail::setEnvironmentDefault("SDL_VIDEODRIVER", "dummy");
    yarn_detail::setEnvironmentDefault("SDL_AUDIODRIVER", "dummy");
    // Old text that must be gone afterwards: the log is replaced by each run, not appended to.
    writeFile("run.log", "an old run\n");
    YarnManualInput input;
    // Escape is down from the first sampling, so the routine ends by itself instead of looping
    // forever.
    input.keys[YarnKeyEscape] = true;
    Yarn_setInputSource(&input);
    YarnManualClock clock;
    Yarn_setClock(&clock);
    const GameRun run = runGame({"quorvix", "--window", "-f", "x y"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "dYarn system quit.\n");
    EXPECT_EQ(readFile("run.log"), "dYarn system quit.\n");
    // Both objects are locals of this test, so Yarn must let go of them before they are destroyed
    // and before the fixture's teardown.
    Yarn_setClock(nullptr);
    Yarn_setInputSource(nullptr);
}

}  // namespace
