// The ending: after the strip (strip_test.cpp), the result panel shows the
// items and the play time while the music fades; a press leads to the title.
#include "dir_ovir/flow/scene.h"
#include "dir_ovir/scenes/ending_main.h"
#include "tests/player/bench.h"
#include "tests/scenes/panel_font.h"

#include <gtest/gtest.h>

using namespace bench;

namespace {

void move(GameState& scene)
{
    Yarn_sampleInput();
    scene.move();
}

}  // namespace

TEST(EndingScene, ThePanelNeedsItsOwnPressSixFramesOnAndIgnoresDown)
{
    MediaBench b;
    PlayerData data;
    EndingMain ending(data);
    b.releaseAll();
    for (int frame = 1; frame <= 5; ++frame) {
        b.pressJumpAnew();
        move(ending);
        ASSERT_EQ(ending.phase, 0) << "frame " << frame;
    }
    b.pressJumpAnew();
    move(ending);
    ASSERT_EQ(ending.phase, 1);
    EXPECT_EQ(ending.getNext(), 0);  // the skip press does not also leave the panel

    b.input.keys[YarnKeyDown] = true;  // speeds nothing on the panel
    for (int frame = 1; frame <= 5; ++frame) {
        b.pressJumpAnew();
        move(ending);
        EXPECT_EQ(ending.clock, frame);
        ASSERT_EQ(ending.getNext(), 0) << "panel frame " << frame;
    }
    b.pressJumpAnew();
    move(ending);
    EXPECT_EQ(ending.getNext(), 1);
}

TEST(EndingScene, LeavingThePanelEarlyCutsTheFadingMusic)
{
    MediaBench b;
    sceneMachine().start(SceneEnding);
    b.releaseAll();
    auto frame = [] {
        Yarn_sampleInput();
        stepScene();
    };
    for (int i = 0; i < 6; ++i)
        frame();
    b.input.keys[YarnKeyZ] = true;
    frame();
    ASSERT_TRUE(Yarn_bgmFadingOut());
    b.input.keys[YarnKeyZ] = false;
    for (int i = 0; i < 6; ++i)
        frame();
    b.input.keys[YarnKeyZ] = true;
    frame();
    ASSERT_EQ(sceneMachine().currentCode(), SceneEnding);
    ASSERT_TRUE(Yarn_bgmFadingOut());
    frame();
    EXPECT_EQ(sceneMachine().currentCode(), SceneTitle);
    EXPECT_FALSE(Yarn_bgmLoaded());
    EXPECT_FALSE(Yarn_bgmPlaying());
}

TEST(EndingScene, ThePanelShowsTheItemCountAndThePlayTime)
{
    MediaBench b("", panel_font::writeDigits);
    PlayerData data;
    for (int code = 11; code <= 15; ++code)
        data.items[std::size_t(code)] = true;
    data.extraJumps = 2;
    data.playSeconds = 312;
    EndingMain ending(data);
    ending.draw();
    EXPECT_EQ(b.pixel(160, 239), kWhite);  // the strip starts below the window

    b.releaseAll();
    for (int frame = 1; frame <= 6; ++frame) {
        b.input.keys[YarnKeyZ] = frame == 6;
        move(ending);
    }
    ASSERT_EQ(ending.phase, 1);
    ending.draw();
    // The panel, 256 x 160 from (32, 40).
    EXPECT_EQ(b.pixel(32, 40), 0x3400C0);
    EXPECT_EQ(b.pixel(287, 199), 0x3800C0);
    EXPECT_EQ(b.pixel(31, 40), kWhite);
    EXPECT_EQ(b.pixel(32, 39), kWhite);
    EXPECT_EQ(b.pixel(288, 199), kWhite);
    EXPECT_EQ(b.pixel(32, 200), kWhite);
    // "7", a space, "/", a space, "20" from (135, 107); "312" from (153, 146).
    EXPECT_EQ(panel_font::readLine(135, 107), "7 / 20");
    EXPECT_EQ(panel_font::readLine(153, 146), "312");
    EXPECT_EQ(b.pixel(139, 107), 0x3600C0);  // the digit's transparent column
    EXPECT_TRUE(panel_font::blank(140, 107, 9));
    EXPECT_TRUE(panel_font::ink(149, 107));  // '/' at 135 + 5 + 9
    EXPECT_TRUE(panel_font::ink(161, 107));  // '2' at 149 + 3 + 9
    EXPECT_TRUE(panel_font::ink(166, 107));  // '0' at 161 + 5

    // The numbers are read afresh every frame; a count above 20 is shown as is.
    data.extraJumps = 30;
    data.playSeconds = 5;
    ending.draw();
    EXPECT_EQ(panel_font::readLine(135, 107), "35 / 20");
    EXPECT_EQ(panel_font::readLine(153, 146), "5");
}
