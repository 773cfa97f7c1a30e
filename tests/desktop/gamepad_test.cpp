// A pad read through SDL's controller mappings: whatever its own button and
// axis numbers, its A button jumps and its left stick and d-pad steer. The
// pad is a virtual one in SDL2 (see virtual_pad.h) with a layout unlike the
// controller one, so only a mapping can give the right answers. A pad
// without a mapping, or the user's own setting, reads the pad raw.
#include "dir_ovir/flow/buttons.h"
#include "tests/desktop/virtual_pad.h"
#include "tests/support/fixture.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using desktop_test::VirtualPad;

namespace {

// The pad's own numbering: A is button 3, B button 0, the left stick axes 2
// and 3, the right stick axes 0 and 1, the d-pad hat 0.
constexpr const char* kLayout =
    "a:b3,b:b0,x:b1,y:b2,back:b4,start:b5,leftx:a2,lefty:a3,rightx:a0,righty:a1,"
    "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,platform:Linux,";
constexpr int kAxes = 4, kButtons = 6;
constexpr std::int16_t kFull = 32767;

struct Raw {
    const char* what;
    int button;        // -1: none
    int axis;          // -1: none
    std::int16_t value;
    std::uint8_t hat;  // SDL hat bits
};

struct Seen {
    bool jump, left, right, down;
};

class Gamepad : public ::testing::Test {
protected:
    // Pads are found at start-up only: the pad comes first, then Yarn_init.
    void start(const char* controllerSetting, const char* layout = kLayout)
    {
        if (controllerSetting)
            setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", controllerSetting, 1);
        pad = std::make_unique<VirtualPad>(kAxes, kButtons, 1, layout);
        ASSERT_TRUE(pad->ok()) << pad->error();
        testing_support::startYarn();
        ASSERT_GT(Yarn_buttonCount(), 0) << "the game found no pad";
    }
    void TearDown() override { Yarn_quit(); }

    Seen read(const Raw& raw)
    {
        for (int b = 0; b < kButtons; ++b)
            pad->button(b, b == raw.button);
        for (int a = 0; a < kAxes; ++a)
            pad->axis(a, a == raw.axis ? raw.value : 0);
        pad->hat(0, raw.hat);
        Yarn_sampleInput();
        return {jumpHeld(), leftHeld(), rightHeld(), downHeld()};
    }

    void expectAll(const Raw* cases, const Seen* wanted, int count)
    {
        for (int i = 0; i < count; ++i) {
            const Seen seen = read(cases[i]);
            EXPECT_EQ(seen.jump, wanted[i].jump) << cases[i].what << ": jump";
            EXPECT_EQ(seen.left, wanted[i].left) << cases[i].what << ": left";
            EXPECT_EQ(seen.right, wanted[i].right) << cases[i].what << ": right";
            EXPECT_EQ(seen.down, wanted[i].down) << cases[i].what << ": down";
        }
    }

    testing_support::ScratchDir dir;
    std::unique_ptr<VirtualPad> pad;
};

TEST_F(Gamepad, KnownPadJumpsWithAAndSteersWithLeftStickAndDpad)
{
    start(nullptr);
    const Raw cases[] = {
        {"nothing", -1, -1, 0, 0},
        {"A (own button 3)", 3, -1, 0, 0},
        {"B (own button 0)", 0, -1, 0, 0},
        {"left stick left (own axis 2)", -1, 2, -kFull, 0},
        {"left stick down (own axis 3)", -1, 3, kFull, 0},
        {"right stick left (own axis 0)", -1, 0, -kFull, 0},
        {"d-pad right", -1, -1, 0, 2},
        {"d-pad left and down", -1, -1, 0, 8 | 4},
        {"A with the d-pad left", 3, -1, 0, 8},
    };
    const Seen wanted[] = {
        {false, false, false, false}, {true, false, false, false},
        {false, false, false, false}, {false, true, false, false},
        {false, false, false, true},  {false, false, false, false},
        {false, false, true, false},  {false, true, false, true},
        {true, true, false, false},
    };
    expectAll(cases, wanted, 9);
}

TEST_F(Gamepad, UsersOwnSettingKeepsThePadsRawNumbers)
{
    start("0");
    EXPECT_EQ(Yarn_buttonCount(), kButtons);
    const Raw cases[] = {
        {"own button 0", 0, -1, 0, 0},
        {"own button 3", 3, -1, 0, 0},
        {"own axis 0 left", -1, 0, -kFull, 0},
        {"own axis 2 left", -1, 2, -kFull, 0},
        {"hat up", -1, -1, 0, 1},
        {"hat left", -1, -1, 0, 8},
    };
    const Seen wanted[] = {
        {true, false, false, false},  {false, false, false, false},
        {false, true, false, false},  {false, false, false, false},
        {false, false, false, false}, {false, true, false, false},
    };
    expectAll(cases, wanted, 6);
    pad->button(3, true);
    Yarn_sampleInput();
    EXPECT_TRUE(Yarn_joyButtonDown(3));
}

// A pad SDL has no mapping for would not be listed in controller mode: it is
// read raw instead, as before.
TEST_F(Gamepad, UnknownPadStillPlaysWithItsOwnNumbers)
{
    start(nullptr, "");
    EXPECT_EQ(Yarn_buttonCount(), kButtons);
    const Raw cases[] = {
        {"own button 0", 0, -1, 0, 0},
        {"own button 3", 3, -1, 0, 0},
        {"own axis 1 down", -1, 1, kFull, 0},
        {"hat right", -1, -1, 0, 2},
    };
    const Seen wanted[] = {
        {true, false, false, false},
        {false, false, false, false},
        {false, false, false, true},
        {false, false, true, false},
    };
    expectAll(cases, wanted, 4);
}

}  // namespace
