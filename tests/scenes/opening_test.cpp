// The opening: the strip rises a pixel every three frames, and a press ends
// the scene once its clock is past 5 (strip_test.cpp: the strip's music and
// how long it rolls, beside the ending's).
#include "dir_ovir/scenes/opening_main.h"
#include "tests/player/bench.h"

#include <gtest/gtest.h>

using namespace bench;

namespace {

void move(GameState& scene)
{
    Yarn_sampleInput();
    scene.move();
}

constexpr std::int64_t kStripTop = 0x0500C0;  // the first band of the strip's region

}  // namespace

TEST(OpeningScene, APressSkipsOnceTheClockIsPastFive)
{
    MediaBench b;
    struct Case {
        bool downHeld;
        int pressFrame;
        bool skips;
    };
    for (const Case c : {Case{false, 5, false}, Case{false, 6, true}, Case{true, 1, true}}) {
        SCOPED_TRACE("press in frame " + std::to_string(c.pressFrame) +
                     (c.downHeld ? ", down held" : ""));
        b.releaseAll();
        OpeningMain opening;
        b.input.keys[YarnKeyDown] = c.downHeld;
        for (int frame = 1; frame <= c.pressFrame; ++frame) {
            b.input.keys[YarnKeyZ] = frame == c.pressFrame;
            move(opening);
        }
        EXPECT_EQ(opening.getNext(), c.skips ? 2 : 0);
        EXPECT_EQ(Yarn_bgmLoaded(), !c.skips);
    }
}

TEST(OpeningScene, TheStripRisesAPixelEveryThreeFrames)
{
    MediaBench b;
    OpeningMain opening;
    opening.draw();  // before the first move: nothing of it shows
    for (int y = 0; y < 240; y += 8)
        EXPECT_EQ(b.pixel(160, y), kWhite) << "row " << y;
    EXPECT_EQ(b.pixel(160, 239), kWhite);

    struct Row {
        int moves, top;
    };
    int moved = 0;
    for (const Row r : {Row{300, 140}, Row{302, 140}, Row{303, 139}, Row{1800, 240 - 600}}) {
        SCOPED_TRACE(std::to_string(r.moves) + " moves");
        for (; moved < r.moves; ++moved)
            move(opening);
        opening.draw();
        if (r.top >= 0) {
            EXPECT_EQ(b.pixel(32, r.top), kStripTop);
            EXPECT_EQ(b.pixel(287, r.top), kStripTop);
            EXPECT_EQ(b.pixel(32, r.top - 1), kWhite);
            EXPECT_EQ(b.pixel(31, r.top), kWhite);
            EXPECT_EQ(b.pixel(288, r.top), kWhite);
        } else {
            // The strip's last band, 416 rows below its top.
            EXPECT_EQ(b.pixel(32, r.top + 415), 0x1100C0);
            EXPECT_EQ(b.pixel(32, r.top + 416), kWhite);
        }
    }
}
