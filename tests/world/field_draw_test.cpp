// The map drawn around the camera, read back from the window surface. The
// fixture's tile sheet gives every code and animation frame its own colour.
#include "tests/player/bench.h"

#include <gtest/gtest.h>

using bench::kWhite;
using bench::MapText;
using bench::PlayBench;
using testing_support::tileColour;

namespace {

// The map alone, drawn over white with the camera at (cx, cy).
void drawField(PlayBench& b, float cx, float cy)
{
    b.game->view.setPosition(Vec2D(cx, cy));
    Yarn_fillRect(0, 0, 320, 240, 255, 255, 255);
    b.field().draw();
}

// Every cell Empty, then the ones a test needs.
void clearMap(PlayBench& b)
{
    b.field().tiles.fill(Empty);
}

}  // namespace

TEST(FieldDraw, CellsLandWhereTheCameraPutsThem)
{
    PlayBench b(MapText(4, 4));
    clearMap(b);
    b.setTile(0, 0, 'U');
    b.setTile(1, 0, 'B');
    b.setTile(19, 14, '<');

    drawField(b, 160.0f, 120.0f);
    EXPECT_EQ(b.pixel(0, 0), tileColour(BlockU, 0));
    EXPECT_EQ(b.pixel(15, 15), tileColour(BlockU, 0));
    EXPECT_EQ(b.pixel(16, 0), tileColour(BlockB, 0));
    EXPECT_EQ(b.pixel(32, 0), kWhite);  // Empty is the sheet's transparent colour
    EXPECT_EQ(b.pixel(304, 224), tileColour(ConveyorLeft, 0));
    EXPECT_EQ(b.pixel(319, 239), tileColour(ConveyorLeft, 0));
    EXPECT_EQ(b.pixel(303, 224), kWhite);

    // The camera's fraction is dropped before the offset is applied.
    struct Case {
        float cx, cy;
        int left, top;  // window place of cell (0, 0)
    };
    for (const Case c : {Case{-5.0f, 0.0f, 165, 120}, Case{7.9f, 0.0f, 153, 120},
                         Case{-0.5f, 0.0f, 160, 120}, Case{16.5f, -7.9f, 144, 127},
                         Case{100.0f, 115.25f, 60, 5}}) {
        SCOPED_TRACE("camera (" + std::to_string(c.cx) + ", " + std::to_string(c.cy) + ")");
        drawField(b, c.cx, c.cy);
        EXPECT_EQ(b.pixel(c.left, c.top), tileColour(BlockU, 0));
        EXPECT_EQ(b.pixel(c.left + 15, c.top + 15), tileColour(BlockU, 0));
        EXPECT_EQ(b.pixel(c.left - 1, c.top), kWhite);  // outside the grid: not drawn
        EXPECT_EQ(b.pixel(c.left, c.top - 1), kWhite);
        EXPECT_EQ(b.pixel(c.left + 16, c.top), tileColour(BlockB, 0));
    }
}

TEST(FieldDraw, TilesAnimateTogetherAndItemsStayOnTheirFirstFrame)
{
    PlayBench b(MapText(4, 4));
    clearMap(b);
    const char row[] = "UH*a";  // window x 0, 16, 32, 48 with the camera at (160, 120)
    for (int i = 0; i < 4; ++i)
        b.setTile(i, 0, row[i]);
    struct Case {
        int frameCount, frame;
    };
    for (const Case c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{29, 2}, Case{39, 3},
                         Case{40, 0}, Case{1234, 3}}) {
        SCOPED_TRACE("frameCount " + std::to_string(c.frameCount));
        b.field().frameCount = c.frameCount;
        drawField(b, 160.0f, 120.0f);
        EXPECT_EQ(b.pixel(8, 8), tileColour(BlockU, c.frame));
        EXPECT_EQ(b.pixel(24, 8), tileColour(Backdrop, c.frame));
        EXPECT_EQ(b.pixel(40, 8), tileColour(Spike, c.frame));
        EXPECT_EQ(b.pixel(56, 8), tileColour(KeyItemA, 0));
    }
    // The map's clock is the scene's: one tick per frame, whatever the player does.
    b.field().frameCount = 0;
    b.player().state = Ready;
    b.steps(10);
    EXPECT_EQ(b.field().frameCount, 10);
}

TEST(FieldDraw, HiddenItemsAndUnlistedCellsShowNothingUntilUnlocked)
{
    PlayBench b(MapText(4, 4));
    clearMap(b);
    b.setTile(0, 0, 'z');
    b.setTile(1, 0, '5');  // Unlisted: solid, drawn from outside the sheet
    b.field().frameCount = 25;

    b.data.reset();
    for (int code = 11; code <= 26; ++code)  // 16 items
        b.data.items[std::size_t(code)] = true;
    drawField(b, 160.0f, 120.0f);
    EXPECT_EQ(b.pixel(8, 8), kWhite);
    EXPECT_EQ(b.pixel(24, 8), kWhite);

    b.data.extraJumps = 1;  // the 17th
    drawField(b, 160.0f, 120.0f);
    EXPECT_EQ(b.pixel(8, 8), tileColour(HiddenItem, 0));
    EXPECT_EQ(b.pixel(24, 8), kWhite);
}
