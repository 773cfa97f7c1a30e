// Keyboard and joystick state over several samplings: held, pushed, the
// ranges of codes and buttons, the stick threshold and the d-pad.
#include "tests/support/fixture.h"
#include "tests/yarn/checks.h"
#include "tests/yarn/input_fixture.h"
#include "yarn/yarn.h"
#include "yarn/yarn_keys.h"
#include "yarn/yarn_seams.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <vector>

using namespace testing_support;

namespace {

using Input = ManualInputTest;

TEST_F(Input, HeldAndPushedOverSeveralSamplings)
{
    // z per sampling, and what held and pushed must read after it. The first
    // sampling finds z already down: that is a press.
    const struct {
        bool down, held, pushed;
    } steps[] = {
        {true, true, true},   {true, true, false},  {true, true, false}, {false, false, false},
        {false, false, false}, {true, true, true},  {false, false, false},
    };
    int n = 0;
    for (const auto& s : steps) {
        input.keys[YarnKeyZ] = s.down;
        Yarn_sampleInput();
        EXPECT_EQ(Yarn_keyDown(YarnKeyZ), s.held) << "sampling " << n;
        EXPECT_EQ(Yarn_keyPushed(YarnKeyZ), s.pushed) << "sampling " << n;
        // Asking again changes nothing until the next sampling.
        EXPECT_EQ(Yarn_keyPushed(YarnKeyZ), s.pushed) << "sampling " << n;
        ++n;
    }
}

TEST_F(Input, CodesOutsideTheTableReadUp)
{
    input.keys[0] = true;
    input.keys[KEY_COUNT - 1] = true;
    Yarn_sampleInput();
    EXPECT_TRUE(Yarn_keyDown(0));
    EXPECT_TRUE(Yarn_keyDown(322));
    EXPECT_TRUE(Yarn_keyPushed(322));
    for (const int code : {-1, 323, 100000, INT_MIN}) {
        EXPECT_FALSE(Yarn_keyDown(code)) << code;
        EXPECT_FALSE(Yarn_keyPushed(code)) << code;
    }
}

TEST_F(Input, SdlKeyTableIsTheDefaultSource)
{
    Yarn_setInputSource(nullptr);
    Uint8* keys = SDL_GetKeyState(nullptr);
    keys[SDLK_z] = 1;
    Yarn_sampleInput();
    EXPECT_TRUE(Yarn_keyPushed(YarnKeyZ));
    keys[SDLK_z] = 0;
    Yarn_sampleInput();
    EXPECT_FALSE(Yarn_keyDown(YarnKeyZ));
}

TEST_F(Input, WithoutJoystickEveryJoystickQueryIsFalse)
{
    input.buttons.assign(4, true);  // states of a source that has no joystick
    input.axes[0] = -32768;
    input.axes[1] = 32767;
    input.dpadBits = DpadLeft;
    Yarn_setInputSource(&input);
    Yarn_sampleInput();
    EXPECT_EQ(Yarn_buttonCount(), 0);
    for (int i = -1; i <= 4; ++i) {
        EXPECT_FALSE(Yarn_joyButtonDown(i)) << i;
        EXPECT_FALSE(Yarn_joyButtonPushed(i)) << i;
        EXPECT_FALSE(Yarn_joyDirDown(i)) << i;
        EXPECT_FALSE(Yarn_joyDirPushed(i)) << i;
    }
}

TEST_F(Input, ButtonsBeyondTheCountReadUp)
{
    attachJoystick();
    EXPECT_EQ(Yarn_buttonCount(), 4);
    input.buttons = {false, false, false, true};
    Yarn_sampleInput();
    EXPECT_TRUE(Yarn_joyButtonDown(3));
    EXPECT_TRUE(Yarn_joyButtonPushed(3));
    EXPECT_FALSE(Yarn_joyButtonDown(0));
    for (const int button : {4, -1, 32}) {
        EXPECT_FALSE(Yarn_joyButtonDown(button)) << button;
        EXPECT_FALSE(Yarn_joyButtonPushed(button)) << button;
    }
    Yarn_sampleInput();
    EXPECT_TRUE(Yarn_joyButtonDown(3));
    EXPECT_FALSE(Yarn_joyButtonPushed(3));
}

TEST_F(Input, StickCountsOnlyStrictlyBeyondTheThreshold)
{
    attachJoystick();
    // Stick (x, y), then which of up, down, right, left are held.
    const struct {
        std::int16_t x, y;
        bool up, down, right, left;
    } cases[] = {
        {0, 0, false, false, false, false},
        {26214, 0, false, false, false, false},
        {26215, 0, false, false, true, false},
        {-26214, 0, false, false, false, false},
        {-26215, 0, false, false, false, true},
        {0, 26214, false, false, false, false},
        {0, 26215, false, true, false, false},
        {0, -26214, false, false, false, false},
        {0, -26215, true, false, false, false},
        {32767, -32768, true, false, true, false},
        {-32768, 32767, false, true, false, true},
    };
    for (const auto& c : cases) {
        input.axes[0] = c.x;
        input.axes[1] = c.y;
        Yarn_sampleInput();
        EXPECT_EQ(Yarn_joyDirDown(0), c.up) << c.x << "," << c.y;
        EXPECT_EQ(Yarn_joyDirDown(1), c.down) << c.x << "," << c.y;
        EXPECT_EQ(Yarn_joyDirDown(2), c.right) << c.x << "," << c.y;
        EXPECT_EQ(Yarn_joyDirDown(3), c.left) << c.x << "," << c.y;
        EXPECT_FALSE(Yarn_joyDirDown(4));
        EXPECT_FALSE(Yarn_joyDirDown(-1));
        EXPECT_FALSE(Yarn_joyDirPushed(4));
        EXPECT_FALSE(Yarn_joyDirPushed(-1));
    }
}

TEST_F(Input, FullLeftToFullRightPushesRight)
{
    attachJoystick();
    input.axes[0] = -32768;
    Yarn_sampleInput();
    EXPECT_TRUE(Yarn_joyDirPushed(3));
    EXPECT_FALSE(Yarn_joyDirPushed(2));
    input.axes[0] = 32767;
    Yarn_sampleInput();
    EXPECT_TRUE(Yarn_joyDirPushed(2));
    EXPECT_FALSE(Yarn_joyDirDown(3));
    Yarn_sampleInput();
    EXPECT_TRUE(Yarn_joyDirDown(2));
    EXPECT_FALSE(Yarn_joyDirPushed(2));
}

// The d-pad steers as the stick does; a direction held by either is pushed
// only when neither held it at the sampling before.
TEST_F(Input, DpadSteersAsTheStickDoes)
{
    attachJoystick();
    const struct {
        std::int16_t x;
        std::uint8_t dpad;
        bool right, rightPushed, left, up;
    } steps[] = {
        {0, DpadRight, true, true, false, false},
        {32767, DpadRight, true, false, false, false},  // stick joins: no new press
        {32767, 0, true, false, false, false},          // d-pad let go, stick still right
        {0, 0, false, false, false, false},
        {0, DpadLeft | DpadUp, false, false, true, true},
        {-32768, DpadRight, true, true, true, false},    // both ways at once: both held
    };
    int n = 0;
    for (const auto& s : steps) {
        input.axes[0] = s.x;
        input.dpadBits = s.dpad;
        Yarn_sampleInput();
        EXPECT_EQ(Yarn_joyDirDown(2), s.right) << "sampling " << n;
        EXPECT_EQ(Yarn_joyDirPushed(2), s.rightPushed) << "sampling " << n;
        EXPECT_EQ(Yarn_joyDirDown(3), s.left) << "sampling " << n;
        EXPECT_EQ(Yarn_joyDirDown(0), s.up) << "sampling " << n;
        EXPECT_FALSE(Yarn_joyDirDown(1)) << "sampling " << n;
        ++n;
    }
}

// Presses taken from SDL's events: a tap that comes and goes between two
// frames, as when the loop was busy, still counts. SDL's key state is set by
// hand (pushed events leave it alone), the events are pushed into SDL's queue.
class Latched : public ::testing::Test {
protected:
    void SetUp() override
    {
        startYarn();
        Yarn_setClock(&clock);
    }
    void TearDown() override
    {
        SDL_GetKeyState(nullptr)[SDLK_z] = 0;
        Yarn_setClock(nullptr);
    }
    static void push(Uint8 type, SDLKey key)
    {
        SDL_Event event{};
        event.type = type;
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }
    // "d" a press, "u" a release of the key, in order.
    static void pushAll(const char* events, SDLKey key)
    {
        for (const char* e = events; *e; ++e)
            push(*e == 'd' ? SDL_KEYDOWN : SDL_KEYUP, key);
    }
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
    YarnManualClock clock;
};

TEST_F(Latched, EveryPressBetweenTwoFramesIsSeen)
{
    // Between two frames: the events that arrive, SDL's key state for z after
    // them, and what z reads at the next frame.
    struct Between {
        const char* events;
        bool state;
        bool held, pushed;
    };
    const struct {
        const char* what;
        std::vector<Between> steps;
    } cases[] = {
        {"a tap is pushed and held for one frame",
         {{"du", false, true, true}, {"", false, false, false}}},
        {"a press held down reads as before",
         {{"d", true, true, true}, {"", true, true, false}, {"u", false, false, false}}},
        {"let go and pressed again: up for one frame, then pushed again",
         {{"d", true, true, true}, {"ud", true, false, false}, {"", true, true, true},
          {"", true, true, false}, {"u", false, false, false}}},
        {"two taps: two pushes",
         {{"dudu", false, true, true}, {"", false, false, false}, {"", false, true, true},
          {"", false, false, false}}},
        {"taps in two frames running: two pushes",
         {{"du", false, true, true}, {"du", false, false, false}, {"", false, true, true},
          {"", false, false, false}}},
        {"a press SDL's state took in before its event (a mode switch pumps events)",
         {{"d", true, true, true}, {"u", true, true, false}, {"d", true, false, false},
          {"", true, true, true}, {"u", false, false, false}}},
        {"a tap, then a press SDL's state took in while the key still read held",
         {{"du", false, true, true}, {"", true, true, false}, {"d", true, false, false},
          {"", true, true, true}, {"u", false, false, false}}},
        {"the key state shows the press before its event comes: one push",
         {{"", true, true, true}, {"d", true, true, false}, {"", true, true, false},
          {"u", false, false, false}}},
        {"a repeating key is one press",
         {{"ddd", true, true, true}, {"", true, true, false}, {"du", false, false, false},
          {"", false, false, false}}},
    };
    for (const auto& c : cases) {
        Yarn_wait(20);
        const Between* last = nullptr;
        int n = 0;
        for (const Between& step : c.steps) {
            pushAll(step.events, SDLK_z);
            // This frame samples what came before, then drains the events.
            Yarn_wait(20);
            if (last) {
                EXPECT_EQ(Yarn_keyDown(YarnKeyZ), last->held) << c.what << ", step " << n - 1;
                EXPECT_EQ(Yarn_keyPushed(YarnKeyZ), last->pushed) << c.what << ", step " << n - 1;
            }
            SDL_GetKeyState(nullptr)[SDLK_z] = step.state ? 1 : 0;
            last = &step;
            ++n;
        }
        Yarn_wait(20);
        EXPECT_EQ(Yarn_keyDown(YarnKeyZ), last->held) << c.what << ", step " << n - 1;
        EXPECT_EQ(Yarn_keyPushed(YarnKeyZ), last->pushed) << c.what << ", step " << n - 1;
        SDL_GetKeyState(nullptr)[SDLK_z] = 0;
    }
}

// The hot keys read the same tables: taps of F12, F10 and Escape all act.
TEST_F(Latched, TappedHotKeysAct)
{
    pushAll("du", SDLK_F12);
    pushAll("du", SDLK_F10);
    Yarn_wait(20);
    Yarn_wait(20);
    EXPECT_TRUE(std::ifstream("screenshot.bmp").good()) << "F12 wrote no screenshot";
    EXPECT_FALSE(Yarn_cursorShown());
    pushAll("du", SDLK_ESCAPE);
    Yarn_wait(20);
    EXPECT_EQ(checks::failureText([] { Yarn_wait(20); }), "dYarn system quit.");
}

// A replaced source is sampled as it is: its frames are whole already.
TEST_F(Latched, AReplacedSourceIgnoresTheEvents)
{
    YarnManualInput input;
    Yarn_setInputSource(&input);
    pushAll("du", SDLK_z);
    Yarn_wait(20);
    Yarn_wait(20);
    EXPECT_FALSE(Yarn_keyDown(YarnKeyZ));
    Yarn_setInputSource(nullptr);
}

}  // namespace
