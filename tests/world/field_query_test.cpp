// The tile tests, the start search and the cells outside the grid.
#include "tests/player/bench.h"

#include <gtest/gtest.h>

using bench::MapText;
using bench::PlayBench;

namespace {

// Gives the player the items with codes 11 to 10 + letters, so 17 letters reach code 27. The reset
// has to come first because the loop only sets flags: going from 16 letters to 14 would otherwise
// leave all 16 held.
void holdItems(PlayerData& data, int letters, int jumpItems)
{
    data.reset();
    for (int code = 11; code < 11 + letters; ++code)
        data.items[std::size_t(code)] = true;
    data.extraJumps = jumpItems;
}

}  // namespace

TEST(FieldQueries, EachCodeAnswersByItsKind)
{
    PlayBench b(MapText(8, 8));
    struct Row {
        std::int32_t code;
        bool solid, floor, item;
    };
    // Solid and floor differ only for code 4, which can be stood on but does not block. Code 30,
    // the start mark, counts as solid for as long as it stays in the grid.
    const Row rows[] = {
        {-1, true, true, false},  {0, false, false, false}, {1, false, false, false},
        {2, true, true, false},   {3, true, true, false},   {4, false, true, false},
        {5, true, true, false},   {6, true, true, false},   {7, true, true, false},
        {8, true, true, false},   {9, false, false, true},  {10, false, false, true},
        {11, false, false, true}, {15, false, false, true}, {19, false, false, true},
        {20, false, false, true}, {28, false, false, true}, {29, false, false, true},
        {30, true, true, false},
    };
    holdItems(b.data, 17, 0);  // the hidden item unlocked: canTake is isItem
    for (const Row& r : rows) {
        SCOPED_TRACE("code " + std::to_string(r.code));
        // Cell (2, 3) is written through its flat index, 3 * 128 + 2 = 386. Reading it back with
        // getTile(2, 3) shows that x is the column and y the row; swapped, the index would be 259.
        b.field().tiles[3 * kFieldSize + 2] = r.code;
        EXPECT_EQ(b.field().getTile(2, 3), r.code);
        EXPECT_EQ(b.field().isSolid(2, 3), r.solid);
        EXPECT_EQ(b.field().isFloor(2, 3), r.floor);
        EXPECT_EQ(b.field().isItem(2, 3), r.item);
        EXPECT_EQ(b.field().canTake(2, 3), r.item);
        EXPECT_EQ(b.field().isSpike(2, 3), r.code == Spike);
    }
}

TEST(FieldQueries, TheHiddenItemOpensAtSeventeenItems)
{
    PlayBench b(MapText(8, 8).put(2, 3, "zb"));
    struct Case {
        int letters, jumpItems;
        bool locked;
    };
    // Letters and jump items count together towards 17. So 14 + 2 = 16 stays locked while 15 + 2 =
    // 17 opens, and 17 jump items are enough without a single letter.
    for (const Case c : {Case{16, 0, true}, Case{14, 2, true}, Case{17, 0, false},
                         Case{15, 2, false}, Case{0, 17, false}}) {
        SCOPED_TRACE(std::to_string(c.letters) + " letters, " + std::to_string(c.jumpItems) +
                     " jump items");
        holdItems(b.data, c.letters, c.jumpItems);
        EXPECT_EQ(b.field().isHiddenItemLocked(), c.locked);
        // The lock changes only canTake. The hidden item at (2, 3) still counts as an item and
        // never blocks the way, locked or not.
        EXPECT_TRUE(b.field().isItem(2, 3));
        EXPECT_FALSE(b.field().isSolid(2, 3));
        EXPECT_EQ(b.field().canTake(2, 3), !c.locked);
        EXPECT_TRUE(b.field().canTake(3, 3));  // other items are never locked
    }
}

// Last means last in row order. (3, 5) has index 643 and (10, 2) has 266, so (3, 5) wins although
// it was put first and lies further left. Cells are 16 pixels wide, which gives 3 * 16 = 48 and 5
// * 16 = 80. A search by columns would end at (160, 32) instead.
TEST(FieldQueries, StartIsTheLastStartCellAndAllAreEmptied)
{
    PlayBench b(MapText(16, 8).put(3, 5, "@").put(10, 2, "@"));
    // The player took its start from the map when the scene was built.
    EXPECT_EQ(b.player().position.x, 48.0f);
    EXPECT_EQ(b.player().position.y, 80.0f);
    EXPECT_EQ(b.game->view.position.x, 48.0f);
    EXPECT_EQ(b.game->view.position.y, 80.0f);
    EXPECT_EQ(b.field().getTile(3, 5), Empty);
    EXPECT_EQ(b.field().getTile(10, 2), Empty);

    // Building the scene emptied both start cells, so this second search finds none and returns
    // the fallback (32, 32), the corner of cell (2, 2).
    const Vec2D none = b.field().findStart();
    EXPECT_EQ(none.x, 32.0f);
    EXPECT_EQ(none.y, 32.0f);
}

// The two cells start as a spike, which is solid, and an item, which is not, so between them each
// query below would have answered true before the clearing.
TEST(FieldQueries, AClearedCellIsOpenAir)
{
    PlayBench b(MapText(8, 8).put(2, 2, "*a"));
    for (int x : {2, 3}) {
        b.field().clearTile(x, 2);
        EXPECT_EQ(b.field().getTile(x, 2), Empty);
        EXPECT_FALSE(b.field().isSolid(x, 2));
        EXPECT_FALSE(b.field().isFloor(x, 2));
        EXPECT_FALSE(b.field().isItem(x, 2));
        EXPECT_FALSE(b.field().canTake(x, 2));
        EXPECT_FALSE(b.field().isSpike(x, 2));
    }
}

TEST(FieldQueries, CellsOutsideTheGridAreSolidAndInvisible)
{
    // Open air in the neighbouring cells of the flat array, so a query that
    // wrapped into the next or previous row would answer "open".
    PlayBench b(MapText(8, 8));
    for (int i = 0; i < kFieldSize * kFieldSize; ++i)
        b.field().tiles[std::size_t(i)] = Empty;
    // Most of these would hit a real cell if the index were computed unchecked: (128, 0) gives
    // 128, which is cell (0, 1), and (-1, 1) gives 127, which is cell (127, 0). Others, such as
    // (-1, -1) and (128, 128), would fall outside the array.
    const std::pair<int, int> outside[] = {{-1, 0},  {128, 0},   {0, -1},   {0, 128},
                                           {-1, 1},  {128, 126}, {127, -1}, {-1, -1},
                                           {128, 128}, {-100000, 3}};
    for (const auto& [x, y] : outside) {
        SCOPED_TRACE("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
        EXPECT_EQ(b.field().getTile(x, y), Unlisted);
        EXPECT_TRUE(b.field().isSolid(x, y));
        EXPECT_TRUE(b.field().isFloor(x, y));
        EXPECT_FALSE(b.field().isItem(x, y));
        EXPECT_FALSE(b.field().canTake(x, y));
        EXPECT_FALSE(b.field().isSpike(x, y));
        b.field().clearTile(x, y);  // no effect, and no wrap-around
    }
    // In an empty grid a stray clearTile leaves no trace. So blocks are put in the two cells that
    // (128, 0) and (-1, 1) would wrap to, and both must survive.
    b.setTile(0, 1, 'U');
    b.setTile(127, 0, 'U');
    b.field().clearTile(128, 0);
    b.field().clearTile(-1, 1);
    EXPECT_EQ(b.field().getTile(0, 1), BlockU);
    EXPECT_EQ(b.field().getTile(127, 0), BlockU);
}
