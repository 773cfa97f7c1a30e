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

#include <cstddef>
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

// One raw state of the pad and the game buttons it must give.
struct Case {
    const char* what;
    int button;        // the pad's own button held, -1 for none
    int axis;          // the pad's own axis moved, -1 for none
    std::int16_t value;
    std::uint8_t hat;  // SDL hat bits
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

    template <std::size_t N>
    void expectAll(const Case (&cases)[N])
    {
        for (const Case& c : cases) {
            for (int b = 0; b < kButtons; ++b)
                pad->button(b, b == c.button);
            for (int a = 0; a < kAxes; ++a)
                pad->axis(a, a == c.axis ? c.value : 0);
            pad->hat(0, c.hat);
            Yarn_sampleInput();
            EXPECT_EQ(jumpHeld(), c.jump) << c.what << ": jump";
            EXPECT_EQ(leftHeld(), c.left) << c.what << ": left";
            EXPECT_EQ(rightHeld(), c.right) << c.what << ": right";
            EXPECT_EQ(downHeld(), c.down) << c.what << ": down";
        }
    }

    testing_support::ScratchDir dir;
    std::unique_ptr<VirtualPad> pad;
};

constexpr bool T = true, F = false;

TEST_F(Gamepad, KnownPadJumpsWithAAndSteersWithLeftStickAndDpad)
{
    start(nullptr);
    const Case cases[] = {
        // what                            button axis value  hat    jump left right down
        {"nothing",                         -1, -1, 0,      0,     F, F, F, F},
        {"A (own button 3)",                3,  -1, 0,      0,     T, F, F, F},
        {"B (own button 0)",                0,  -1, 0,      0,     F, F, F, F},
        {"left stick left (own axis 2)",    -1, 2,  -kFull, 0,     F, T, F, F},
        {"left stick down (own axis 3)",    -1, 3,  kFull,  0,     F, F, F, T},
        {"right stick left (own axis 0)",   -1, 0,  -kFull, 0,     F, F, F, F},
        {"d-pad right",                     -1, -1, 0,      2,     F, F, T, F},
        {"d-pad left and down",             -1, -1, 0,      8 | 4, F, T, F, T},
        {"A with the d-pad left",           3,  -1, 0,      8,     T, T, F, F},
    };
    expectAll(cases);
}

TEST_F(Gamepad, UsersOwnSettingKeepsThePadsRawNumbers)
{
    start("0");
    EXPECT_EQ(Yarn_buttonCount(), kButtons);
    const Case cases[] = {
        {"own button 0",     0,  -1, 0,      0, T, F, F, F},
        {"own button 3",     3,  -1, 0,      0, F, F, F, F},
        {"own axis 0 left",  -1, 0,  -kFull, 0, F, T, F, F},
        {"own axis 2 left",  -1, 2,  -kFull, 0, F, F, F, F},
        {"hat up",           -1, -1, 0,      1, F, F, F, F},
        {"hat left",         -1, -1, 0,      8, F, T, F, F},
    };
    expectAll(cases);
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
    const Case cases[] = {
        {"own button 0",     0,  -1, 0,     0, T, F, F, F},
        {"own button 3",     3,  -1, 0,     0, F, F, F, F},
        {"own axis 1 down",  -1, 1,  kFull, 0, F, F, F, T},
        {"hat right",        -1, -1, 0,     2, F, F, T, F},
    };
    expectAll(cases);
}

// A button pressed and let go between two frames, as when the loop was busy,
// is still pushed, and held for one frame.
TEST_F(Gamepad, ATapBetweenTwoFramesJumpsOnce)
{
    start(nullptr);
    YarnManualClock clock;
    Yarn_setClock(&clock);
    Yarn_wait(20);
    pad->button(3, true);
    pad->report();
    pad->button(3, false);
    pad->report();
    Yarn_wait(20);  // drains the pad's events after its sampling
    Yarn_wait(20);
    EXPECT_TRUE(jumpPushed());
    EXPECT_TRUE(jumpHeld());
    Yarn_wait(20);
    EXPECT_FALSE(jumpHeld());
    Yarn_setClock(nullptr);
}

// A button held down is one press, though SDL reads the pad's new state in
// the sampling and its event comes after.
TEST_F(Gamepad, AHeldButtonIsOnePress)
{
    start(nullptr);
    YarnManualClock clock;
    Yarn_setClock(&clock);
    Yarn_wait(20);
    pad->button(3, true);
    int pushes = 0;
    for (int frame = 0; frame < 5; ++frame) {
        Yarn_wait(20);
        EXPECT_TRUE(jumpHeld()) << "frame " << frame;
        pushes += jumpPushed() ? 1 : 0;
    }
    EXPECT_EQ(pushes, 1);
    Yarn_setClock(nullptr);
}

// Pads plugged in while the game runs are found at the next frame: with no
// pad at start-up, then pulled out, then another plugged in. The mapping
// still applies, though there was no pad at start-up.
TEST_F(Gamepad, PadsPluggedInWhileRunningAreFoundAndPulledOutAreClosed)
{
    // SDL reads this when its joystick part first starts, here with the game.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    testing_support::startYarn();
    YarnManualClock clock;
    Yarn_setClock(&clock);
    Yarn_wait(20);
    ASSERT_EQ(Yarn_buttonCount(), 0) << "a pad before any was plugged in";
    for (int round = 1; round <= 2; ++round) {
        pad = std::make_unique<VirtualPad>(kAxes, kButtons, 1, kLayout);
        ASSERT_TRUE(pad->ok()) << pad->error();
        Yarn_wait(20);
        ASSERT_GT(Yarn_buttonCount(), 0) << "the pad plugged in was not found, round " << round;
        pad->button(3, true);  // A, through the mapping
        Yarn_wait(20);
        EXPECT_TRUE(jumpPushed()) << "round " << round;
        pad->button(3, false);
        pad->unplug();
        Yarn_wait(20);
        EXPECT_EQ(Yarn_buttonCount(), 0) << "the pad pulled out is still open, round " << round;
        EXPECT_FALSE(jumpHeld()) << "round " << round;
    }
    Yarn_setClock(nullptr);
}

}  // namespace
