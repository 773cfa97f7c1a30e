// The play scene: white, then the map, then the character and its display.
#include "tests/player/bench.h"

#include <gtest/gtest.h>

using namespace bench;
using testing_support::tileColour;

namespace {

std::int64_t tuk(int c, int r)
{
    return (std::int64_t(0x30 + 0x10 * c) << 16) | (std::int64_t(0x40 + 0x40 * r) << 8) | 0x01;
}

}  // namespace

TEST(PlayScene, TheFirstFrameShowsTheStartBeforeAnythingMoves)
{
    MapText map(30, 20);
    map.put(10, 10, "@B").put(9, 11, "UUU");
    PlayBench b(map);
    b.draw();
    // The camera sits on the start cell's corner: the body at the centre.
    EXPECT_EQ(b.pixel(168, 128), tuk(0, 1));             // ready, facing right
    EXPECT_EQ(b.pixel(176, 128), tileColour(BlockB, 0)); // the map beside it
    EXPECT_EQ(b.pixel(152, 140), tileColour(BlockU, 0)); // and under it
    EXPECT_EQ(b.pixel(32, 64), 0x0300C0);                // the ready banner
    EXPECT_EQ(b.pixel(1, 1), tuk(3, 1));                 // a full heart
    EXPECT_EQ(b.player().position.x, 160.0f);
    EXPECT_EQ(b.player().position.y, 160.0f);
}

TEST(PlayScene, TheCharacterIsDrawnOverTheMapAndWhiteShowsBeyondIt)
{
    MapText map(30, 20);
    map.put(1, 1, "@");
    PlayBench b(map);
    b.setTile(1, 1, 'H');  // a backdrop behind the body
    b.player().direction = -1;
    b.draw();
    EXPECT_EQ(b.pixel(168, 128), tuk(0, 0));
    // The sheet's transparent corner shows the backdrop beneath.
    EXPECT_EQ(b.pixel(160, 120), tileColour(Backdrop, 0));
    // The camera is at (16, 16): left of and above the grid there is nothing.
    EXPECT_EQ(b.pixel(143, 200), kWhite);
    EXPECT_EQ(b.pixel(144, 200), tileColour(BlockU, 0));  // column 0, the border
    EXPECT_EQ(b.pixel(200, 103), kWhite);
    EXPECT_EQ(b.pixel(200, 104), tileColour(BlockU, 0));  // row 0

    // The map's clock runs every frame, while the character waits as well.
    b.steps(30);
    EXPECT_EQ(b.field().frameCount, 30);
    EXPECT_EQ(b.player().state, Ready);
    b.draw();
    EXPECT_EQ(b.pixel(144, 200), tileColour(BlockU, 3));
}
