// The five game buttons, from the keyboard and from a joystick state.
#include "dir_ovir/flow/buttons.h"
#include "tests/support/fixture.h"
#include "tests/yarn/checks.h"
#include "tests/yarn/input_fixture.h"
#include "yarn/yarn.h"
#include "yarn/yarn_keys.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace testing_support;

namespace {

// Checks how two successive input samplings turn into held and pushed flags. Each test feeds key
// or joystick states through the fixture's input, then compares one snapshot of the five button
// queries with an expected value. Held follows the latest sampling alone, while pushed also
// depends on the one before it, so every expected press needs a sampling with that key or button
// up first.
struct Buttons {
    bool jumpHeld, jumpPushed, left, right, down;
    bool operator==(const Buttons& o) const
    {
        return jumpHeld == o.jumpHeld && jumpPushed == o.jumpPushed && left == o.left &&
               right == o.right && down == o.down;
    }
};

std::ostream& operator<<(std::ostream& out, const Buttons& b)
{
    // EXPECT_EQ prints both values through this operator, so a mismatch shows which flag differs
    // by name.
    return out << "jumpHeld " << b.jumpHeld << " jumpPushed " << b.jumpPushed << " left "
               << b.left << " right " << b.right << " down " << b.down;
}

Buttons read()
{
    // The order must match the fields of Buttons, because five bools in the wrong order would
    // still compile. The queries take no new sampling, so all five describe the same one.
    return {jumpHeld(), jumpPushed(), leftHeld(), rightHeld(), downHeld()};
}

using GameButtons = ManualInputTest;

TEST_F(GameButtons, FromTheKeyboard)
{
    const struct {
        std::initializer_list<int> keys;
        Buttons expected;
    } cases[] = {
        {{}, {false, false, false, false, false}},
        {{YarnKeyZ}, {true, true, false, false, false}},
        {{YarnKeySpace}, {true, true, false, false, false}},
        {{YarnKeyLeft}, {false, false, true, false, false}},
        {{YarnKeyRight}, {false, false, false, true, false}},
        {{YarnKeyDown}, {false, false, false, false, true}},
        {{YarnKeyUp}, {false, false, false, false, false}},  // there is no up button
        {{YarnKeyLeft, YarnKeyRight}, {false, false, true, true, false}},
        {{'x', 13, YarnKeyUp}, {false, false, false, false, false}},
    };
    int n = 0;
    for (const auto& c : cases) {
        sampleKeys({});  // from all up, so a key down now is a press
        sampleKeys(c.keys);
        EXPECT_EQ(read(), c.expected) << "case " << n++;
    }
}

TEST_F(GameButtons, EachJumpKeyCountsItsOwnPress)
{
    sampleKeys({YarnKeyZ});
    sampleKeys({YarnKeyZ});
    // The second sampling with z down leaves it held but no longer pushed. The extra parentheses
    // keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(read(), (Buttons{true, false, false, false, false}));
    sampleKeys({YarnKeyZ, YarnKeySpace});  // z still held, space new
    EXPECT_TRUE(jumpPushed());
    for (int frame = 0; frame < 5; ++frame) {
        sampleKeys({YarnKeyZ, YarnKeySpace});
        EXPECT_TRUE(jumpHeld());
        EXPECT_FALSE(jumpPushed()) << frame;
    }
}

TEST_F(GameButtons, FromAJoystick)
{
    attachJoystick();
    const struct {
        std::int16_t x, y;
        bool button0, button1;
        Buttons expected;
    } cases[] = {
        {0, 0, false, false, {false, false, false, false, false}},
        {0, 0, true, false, {true, true, false, false, false}},
        {0, 0, false, true, {false, false, false, false, false}},
        {-32768, 0, false, false, {false, false, true, false, false}},
        {32767, 0, false, false, {false, false, false, true, false}},
        {26214, 0, false, false, {false, false, false, false, false}},
        {-26214, 26214, false, false, {false, false, false, false, false}},
        {0, 32767, false, false, {false, false, false, false, true}},
        {0, -32768, false, false, {false, false, false, false, false}},
        {32767, 32767, true, false, {true, true, false, true, true}},
    };
    for (const auto& c : cases) {
        // Stick centred and all four buttons up for one sampling, so that button 0 in the next one
        // is a new press whatever the previous case left down.
        input.axes[0] = input.axes[1] = 0;
        input.buttons.assign(4, false);
        Yarn_sampleInput();
        input.axes[0] = c.x;
        input.axes[1] = c.y;
        input.buttons[0] = c.button0;
        input.buttons[1] = c.button1;
        Yarn_sampleInput();
        EXPECT_EQ(read(), c.expected) << "stick " << c.x << "," << c.y;
    }
    // Button 0 held on: held, but pushed only once.
    Yarn_sampleInput();
    // The last case's state is still in place, so right and down stay true as well.
    EXPECT_EQ(read(), (Buttons{true, false, false, true, true}));
}

TEST_F(GameButtons, KeyboardAndJoystickTogether)
{
    attachJoystick();
    input.buttons[0] = true;
    sampleKeys({YarnKeyZ});
    sampleKeys({YarnKeyZ});
    EXPECT_EQ(read(), (Buttons{true, false, false, false, false}));
    // One sampling with button 0 up and z still down re-arms the button, so its next press counts
    // although jump was held throughout.
    input.buttons[0] = false;
    sampleKeys({YarnKeyZ});
    input.buttons[0] = true;  // the button pressed again while z stays held
    // One step past 26214, which the joystick cases expect to be ignored. Right comes from the
    // stick and left from the key, and neither cancels the other.
    input.axes[0] = 26215;
    sampleKeys({YarnKeyZ, YarnKeyLeft});
    EXPECT_EQ(read(), (Buttons{true, true, true, true, false}));
}

}  // namespace
