// Keyboard and joystick state over several samplings: held, pushed, the
// ranges of codes and buttons, and the stick threshold.
#include "tests/support/fixture.h"
#include "tests/yarn/checks.h"
#include "yarn/yarn.h"
#include "yarn/yarn_keys.h"
#include "yarn/yarn_seams.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>

using namespace testing_support;

namespace {


class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        startYarn();
        Yarn_setInputSource(&input);
    }
    void TearDown() override { Yarn_setInputSource(nullptr); }
    // A joystick with four buttons, all up, stick centred.
    void attachJoystick()
    {
        input.joystick = true;
        input.buttons.assign(4, false);
        Yarn_setInputSource(&input);
    }
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
    YarnManualInput input;
};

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

}  // namespace
