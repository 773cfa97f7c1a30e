// Start-up, the log, the frame pacing on a clock of the test's own, and what
// the frame wait does with window events and hot keys.
#include "dir_ovir/flow/start.h"
#include "tests/support/fixture.h"
#include "tests/yarn/checks.h"
#include "yarn/yarn.h"
#include "yarn/yarn_keys.h"
#include "yarn/yarn_seams.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;
using checks::failureText;

namespace {

class System : public ::testing::Test {
protected:
    void SetUp() override
    {
        startYarn();
        Yarn_setInputSource(&input);
        clock.recordDelays = true;
        Yarn_setClock(&clock);
    }
    void TearDown() override
    {
        Yarn_setClock(nullptr);
        Yarn_setInputSource(nullptr);
    }
    // One frame wait with the key held through it, and one with it released.
    void tap(int key)
    {
        input.keys[key] = true;
        Yarn_wait(20);
        input.keys[key] = false;
        Yarn_wait(20);
    }
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
    YarnManualInput input;
    YarnManualClock clock;  // starts at 1000: a tick of 0 would mean "no frame yet"
};

TEST_F(System, FirstFrameWaitsTheFullPeriodInOneMillisecondSteps)
{
    Yarn_wait(20);
    EXPECT_EQ(clock.delays, std::vector<std::uint32_t>(20, 1));
    EXPECT_EQ(clock.now, 1020u);
}

TEST_F(System, LateFrameIsNotMadeUpAndTheNextIsHeldAgain)
{
    Yarn_wait(20);
    clock.delays.clear();
    clock.now += 35;  // a step that took 35 ms
    Yarn_wait(20);
    EXPECT_TRUE(clock.delays.empty());
    clock.now += 5;
    Yarn_wait(20);
    EXPECT_EQ(clock.delays.size(), 15u);
    EXPECT_EQ(clock.now, 1020u + 35u + 20u);
}

TEST_F(System, FrameThatTookExactlyThePeriodIsNotDelayed)
{
    Yarn_wait(20);
    clock.delays.clear();
    clock.now += 20;
    Yarn_wait(20);
    EXPECT_TRUE(clock.delays.empty());
}

TEST_F(System, RemainingTimeAbove9999EndsTheWait)
{
    Yarn_wait(10000);
    EXPECT_TRUE(clock.delays.empty());
    // A clock that went back more than 9999 ms does not hang the loop either.
    clock.now = 40000;
    Yarn_wait(20);
    clock.delays.clear();
    clock.now = 20000;
    Yarn_wait(20);
    EXPECT_TRUE(clock.delays.empty());
}

// A clock that sleeps straight to 2 ms before the end and then 1 ms a step,
// as the browser's does: the wait still ends exactly at the period, and each
// step is told the time left.
class EndAwareClock : public YarnManualClock {
public:
    std::vector<std::uint32_t> remaining;
    void waitStep(std::uint32_t remainingMs) override
    {
        remaining.push_back(remainingMs);
        now += remainingMs > 2 ? remainingMs - 2 : 1;
    }
};

TEST_F(System, EachStepIsToldTheTimeLeftAndTheFrameStillEndsOnTime)
{
    EndAwareClock aware;
    Yarn_setClock(&aware);
    Yarn_wait(20);
    EXPECT_EQ(aware.remaining, (std::vector<std::uint32_t>{20, 2, 1}));
    aware.remaining.clear();
    aware.now += 7;  // a step that took 7 ms
    Yarn_wait(20);
    EXPECT_EQ(aware.remaining, (std::vector<std::uint32_t>{13, 2, 1}));
    EXPECT_EQ(aware.now, 1040u);
}

TEST_F(System, LongestWaitIs9999)
{
    Yarn_wait(9999);
    EXPECT_EQ(clock.delays.size(), 9999u);
}

TEST_F(System, HeldEscapeRaisesQuit)
{
    Yarn_wait(20);
    input.keys[YarnKeyEscape] = true;
    EXPECT_EQ(failureText([] { Yarn_wait(20); }), "dYarn system quit.");
}

TEST_F(System, EscapeHeldSinceBeforeTheWaitRaisesQuitToo)
{
    input.keys[YarnKeyEscape] = true;
    Yarn_sampleInput();  // already down: the wait's sampling finds it held, not pushed
    EXPECT_EQ(failureText([] { Yarn_wait(20); }), "dYarn system quit.");
}

TEST_F(System, WindowCloseRaisesQuitEvenWithEventsAfterIt)
{
    Yarn_wait(20);
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    event = SDL_Event{};
    event.type = SDL_MOUSEMOTION;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    event = SDL_Event{};
    event.type = SDL_ACTIVEEVENT;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    EXPECT_EQ(failureText([] { Yarn_wait(20); }), "dYarn system quit.");
}

TEST_F(System, OtherEventsDoNotQuit)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    ASSERT_EQ(SDL_PushEvent(&event), 0);
    EXPECT_EQ(failureText([] { Yarn_wait(20); }), "(nothing raised)");
}

TEST_F(System, F12TwiceKeepsOneScreenshotOfTheLaterFrame)
{
    Yarn_fillRect(0, 0, 0, 0, 200, 0, 0);
    tap(YarnKeyF12);
    Yarn_fillRect(0, 0, 0, 0, 0, 0, 200);
    Yarn_fillRect(3, 4, 1, 1, 0, 200, 0);
    tap(YarnKeyF12);
    Yarn_loadBMP("shot", "screenshot.bmp", -2, 0, 0);
    int w = 0, h = 0;
    ASSERT_TRUE(Yarn_imageSize("shot", w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    Yarn_fillRect(0, 0, 0, 0, 255, 255, 255);
    Yarn_draw("shot", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Yarn_readPixel(0, 0), 0x0000C8);
    EXPECT_EQ(Yarn_readPixel(3, 4), 0x00C800);
}

TEST_F(System, F10TogglesTheCursorOncePerPress)
{
    ASSERT_TRUE(Yarn_cursorShown());
    input.keys[YarnKeyF10] = true;
    Yarn_wait(20);
    EXPECT_FALSE(Yarn_cursorShown());
    Yarn_wait(20);  // still held: no second toggle
    EXPECT_FALSE(Yarn_cursorShown());
    input.keys[YarnKeyF10] = false;
    Yarn_wait(20);
    tap(YarnKeyF10);
    EXPECT_TRUE(Yarn_cursorShown());
}

TEST_F(System, F9KeepsThePictureThroughBothSwitches)
{
    Yarn_fillRect(0, 0, 0, 0, 10, 20, 30);
    Yarn_fillRect(7, 9, 1, 1, 200, 100, 50);
    for (int press = 1; press <= 2; ++press) {
        tap(YarnKeyF9);
        EXPECT_EQ(Yarn_screenWidth(), 320) << press;
        EXPECT_EQ(Yarn_screenHeight(), 240) << press;
        EXPECT_EQ(Yarn_readPixel(0, 0), 0x0A141E) << press;
        EXPECT_EQ(Yarn_readPixel(7, 9), 0xC86432) << press;
    }
}

TEST(SystemStart, EmptiesTheLogAndStartsWithoutIconOrJoystick)
{
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
    writeFile("run.log", "left by the previous run\n");
    startYarn();  // no resource/yarn.bmp, no joystick attached
    EXPECT_EQ(readFile("run.log"), "");
    EXPECT_EQ(Yarn_buttonCount(), 0);
    EXPECT_EQ(Yarn_screenWidth(), 320);
    EXPECT_EQ(Yarn_screenHeight(), 240);
}

TEST(SystemStart, SecondInitChangesNothing)
{
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
    startYarn();
    Yarn_fillRect(0, 0, 0, 0, 1, 2, 3);
    Yarn_log(YarnFailure("kept"));
    YarnStart other;
    other.caption = "Other";
    other.width = 640;
    other.height = 480;
    other.fullScreen = true;
    Yarn_init(other);
    EXPECT_EQ(Yarn_screenWidth(), 320);
    EXPECT_EQ(Yarn_readPixel(5, 5), 0x010203);
    EXPECT_EQ(readFile("run.log"), "kept\n");
}

TEST(SystemStart, LogWritesTheLineToStandardOutputAndAppendsIt)
{
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
    startYarn();
    ::testing::internal::CaptureStdout();
    Yarn_log(YarnFailure("first"));
    Yarn_log(std::runtime_error("100% %s"));  // never used as a format
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "first\n100% %s\n");
    EXPECT_EQ(readFile("run.log"), "first\n100% %s\n");
}

// A tool's start turns the log file off: the player's run.log is neither
// emptied nor appended to, and the line still reaches standard output.
TEST(SystemStart, WithoutALogFileRunLogIsLeftAlone)
{
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
    writeFile("run.log", "left by the player\n");
    startGame({YarnDrivers::Headless, RunLog::None, Resources::None});
    ::testing::internal::CaptureStdout();
    Yarn_log(YarnFailure("dYarn system quit."));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "dYarn system quit.\n");
    EXPECT_EQ(readFile("run.log"), "left by the player\n");
    Yarn_setLogFile(kYarnLogFile);
}

TEST(SystemStart, LogThatCannotBeAppendedRaisesAFileFailure)
{
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
    startYarn();
    std::filesystem::remove("run.log");
    std::filesystem::create_directory("run.log");  // even root cannot append to a folder
    ::testing::internal::CaptureStdout();
    const std::string text = failureText([] { Yarn_log(YarnFailure("dYarn system quit.")); });
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "dYarn system quit.\n");
    EXPECT_NE(text.find("run.log"), std::string::npos) << text;
    EXPECT_NE(text, "(nothing raised)");
}

}  // namespace
