// The character and the play display, read back from the window surface. The
// fixture's sheets give every picture a colour of its own.
#include "tests/player/bench.h"

#include <gtest/gtest.h>

using namespace bench;
using testing_support::tileColour;

namespace {

// A 40 x 20 room, floor along row 12, the body on it in column 20.
constexpr float kBodyX = 320, kOnFloor = 176, kInAir = 168;

// The floor's top is at 16 * 12 = 192, so a 16 px body stands on it with its own top at 176; at
// 168 it hangs 8 px clear. Row 11 is open on both sides of the body.
MapText room()
{
    MapText map(40, 20);
    map.put(1, 12, std::string(38, 'U'));
    map.put(20, 11, "@");
    return map;
}

// The character sheet: the 16 x 16 picture in column c, row r of the sheet.
std::int64_t tuk(int c, int r)
{
    // Red counts the column and green the row, so tuk(1, 1) is 0x408001 and a wrong colour in a
    // failure can be read back to its cell.
    return (std::int64_t(0x30 + 0x10 * c) << 16) | (std::int64_t(0x40 + 0x40 * r) << 8) | 0x01;
}
constexpr std::int64_t kMarker = 0x101010, kMarkerTaken = 0x202020;
constexpr std::int64_t kReadyBanner = 0x0300C0, kDeathBanner = 0x0400C0;
// The item message panel of code k.
std::int64_t message(int k)
{
    return 0x00A000 | (k - 10);
}

// Draws the scene with the body at (x, y) in the window's centre.
void drawAt(PlayBench& b, float y, PlayerState state, int frameCount, int direction)
{
    // The fields are set directly and no frame is stepped. Life, lastItem and stateTimer are not
    // touched: a test that needs them sets them before the call. With the camera on the body, its
    // picture covers window pixels (160, 120) to (175, 135).
    Player& p = b.player();
    p.position = Vec2D(kBodyX, y);
    p.state = state;
    p.frameCount = frameCount;
    p.direction = direction;
    b.centreOnBody();
    b.draw();
}

}  // namespace

TEST(PlayerDraw, TheCharacterShowsItsFrameForStateDirectionAndGround)
{
    PlayBench b(room());
    struct Case {
        const char* name;
        PlayerState state;
        int frameCount, direction;
        bool onGround;
        std::int64_t colour;
    };
    // Walking fits column frameCount / 6 % 2, with row 0 for left and row 1 otherwise. Hurt adds a
    // blink, hidden while frameCount / 5 is odd: 5 to 9 are white and 10 shows column 10 / 6 = 1.
    // Dead runs through columns 2 to 5 of row 0, six frames each, so 23 is the last frame of
    // column 5 and 24 starts again.
    const Case cases[] = {
        {"ready at the start", Ready, 0, 0, true, tuk(0, 1)},
        {"walking right, second frame", Playing, 6, 1, true, tuk(1, 1)},
        {"walking right, first frame again", Playing, 12, 1, true, tuk(0, 1)},
        {"walking left, second frame", Playing, 11, -1, true, tuk(1, 0)},
        {"in the air, left", Playing, 6, -1, false, tuk(0, 0)},
        {"in the air, right", Playing, 6, 1, false, tuk(0, 1)},
        {"hurt, shown", Damaged, 4, 1, true, tuk(0, 1)},
        {"hurt, hidden", Damaged, 5, 1, true, kWhite},
        {"hurt, still hidden", Damaged, 9, 1, true, kWhite},
        {"hurt, shown again", Damaged, 10, 1, true, tuk(1, 1)},
        {"dead 0", Dead, 0, 0, true, tuk(2, 0)},
        {"dead 0, no blinking", Dead, 5, 0, true, tuk(2, 0)},
        {"dead 1", Dead, 6, 0, true, tuk(3, 0)},
        {"dead 2", Dead, 12, 0, true, tuk(4, 0)},
        {"dead 3", Dead, 23, 0, false, tuk(5, 0)},
        {"dead, round again", Dead, 24, 0, true, tuk(2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawAt(b, c.onGround ? kOnFloor : kInAir, c.state, c.frameCount, c.direction);
        // The picture depends on standing or not, so a case means nothing unless the chosen height
        // really gives the ground state it names.
        ASSERT_EQ(b.player().onGround(), c.onGround);
        EXPECT_EQ(b.pixel(168, 128), c.colour);
        EXPECT_EQ(b.pixel(175, 135), c.colour);
        EXPECT_EQ(b.pixel(176, 128), kWhite);
        EXPECT_EQ(b.pixel(168, 119), kWhite);
    }
    // The place on the window is truncated towards zero.
    for (const auto& [lead, left] : {std::pair<float, int>{0.5f, 159}, {-0.7f, 160}}) {
        drawAt(b, kOnFloor, Playing, 0, 1);
        // With the camera 0.5 px right of the body the picture falls at 160 - 0.5 = 159.5 and is
        // drawn at 159; 0.7 px left gives 160.7, drawn at 160. Rounding to the nearest would give
        // 160 and 161.
        b.game->view.setPosition(Vec2D(kBodyX + lead, kOnFloor));
        b.draw();
        EXPECT_EQ(b.pixel(left, 128), tuk(0, 1));
        EXPECT_EQ(b.pixel(left + 15, 128), tuk(0, 1));
        EXPECT_EQ(b.pixel(left - 1, 128), kWhite);
        EXPECT_EQ(b.pixel(left + 16, 128), kWhite);
    }
}

TEST(PlayerDraw, HeartsShowTheLifeAndBlinkBelowTwoWholeHearts)
{
    PlayBench b(room());
    const std::int64_t F = tuk(3, 1), E = tuk(4, 1), W = kWhite;
    struct Case {
        int life, frameCount;
        std::int64_t hearts[3];
    };
    // Whole hearts are life / 400, so 1199 already shows only two. Below 800 the whole row blinks:
    // gone while frameCount % 10 is under 5 (3 and 14), shown from 5 to 9 (5, 7, 9 and 19). At 800
    // and above, frame 3 still shows it.
    const Case cases[] = {
        {1200, 3, {F, F, F}}, {1200, 8, {F, F, F}}, {1199, 3, {F, F, E}},
        {800, 3, {F, F, E}},  {799, 3, {W, W, W}},  {799, 7, {F, E, E}},
        {750, 5, {F, E, E}},  {750, 14, {W, W, W}}, {400, 9, {F, E, E}},
        {399, 19, {E, E, E}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("life " + std::to_string(c.life) + ", frame " + std::to_string(c.frameCount));
        b.player().life = c.life;
        drawAt(b, kOnFloor, Playing, c.frameCount, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(b.pixel(16 * i + 1, 1), c.hearts[i]) << "heart " << i;
            EXPECT_EQ(b.pixel(16 * i + 15, 15), c.hearts[i]) << "heart " << i;
        }
        EXPECT_EQ(b.pixel(48, 8), kWhite);
        EXPECT_EQ(b.pixel(8, 16), kWhite);
    }
}

TEST(PlayerDraw, ItemMarkersRunAlongTheTopRightForTheLetters)
{
    PlayBench b(room());
    b.data.items[11] = true;
    b.data.items[20] = true;
    b.data.items[28] = true;
    b.data.items[29] = true;  // the hidden item and the jump items have no marker
    b.data.extraJumps = 3;
    drawAt(b, kOnFloor, Playing, 0, 1);
    for (int k = 11; k <= 28; ++k) {
        // Markers are 4 x 8 px and end at the right edge: code 11 starts at 320 - 72 = 248, code
        // 28 at 316.
        const int x = 320 - 4 * (29 - k);
        const std::int64_t want = (k == 11 || k == 20 || k == 28) ? kMarkerTaken : kMarker;
        EXPECT_EQ(b.pixel(x, 0), want) << "code " << k;
        EXPECT_EQ(b.pixel(x + 3, 7), want) << "code " << k;
        EXPECT_EQ(b.pixel(x, 8), kWhite) << "code " << k;
    }
    EXPECT_EQ(b.pixel(248, 0), kMarkerTaken);
    EXPECT_EQ(b.pixel(319, 7), kMarkerTaken);
    // A marker for code 10 would cover x 244 to 247, and one for code 29 would start at 320, past
    // the edge.
    EXPECT_EQ(b.pixel(247, 0), kWhite);
}

TEST(PlayerDraw, TheItemMessageDropsInOverTenFrames)
{
    PlayBench b(room());
    b.field().tiles.fill(Empty);  // white all round the panel
    Player& p = b.player();
    // Rows outside the window are skipped, because the message comes in from above: at stateTimer
    // 0 the black frame starts at y -52.
    auto check = [&b](int x, int y, std::int64_t want) {
        if (y >= 0 && y < 240) {
            EXPECT_EQ(b.pixel(x, y), want) << "at (" << x << ", " << y << ")";
        }
    };
    for (const int k : {12, 10, 29}) {
        for (int t = 0; t <= 10; ++t) {
            SCOPED_TRACE("item " + std::to_string(k) + ", stateTimer " + std::to_string(t));
            p.lastItem = static_cast<TileCode>(k);
            p.stateTimer = t;
            drawAt(b, kOnFloor, ItemGet, 0, 1);
            // u goes from 72 - 100 = -28 at stateTimer 0 through 47 at 5 to 72 at 10. The steps
            // shrink from 19 px to 1, so the panel brakes as it arrives.
            const int u = 72 - (10 - t) * (10 - t);
            check(100, u + 24, message(k));  // the panel, 256 x 96 from (32, u + 24)
            check(32, u + 119, message(k));
            check(287, u + 119, message(k));
            check(100, u + 23, kWhite);
            check(100, u + 120, kWhite);
            check(31, u + 60, kWhite);
            check(288, u + 60, kWhite);
            check(144, u - 24, kBlack);  // the black frame, 32 x 32 from (144, u - 24)
            check(175, u + 7, kBlack);
            check(145, u - 23, kBlack);
            check(146, u - 22, kWhite);  // the white square inside it
            check(173, u + 5, kWhite);
            check(152, u - 16, tileColour(k, 0));  // the item's picture
            check(167, u - 1, tileColour(k, 0));
            check(151, u - 16, kWhite);
            check(168, u - 1, kWhite);
        }
    }
}

TEST(PlayerDraw, BannersOfTheReadyPauseAndOfDeath)
{
    PlayBench b(room());
    struct Case {
        PlayerState state;
        std::int64_t banner;
    };
    for (const Case c : {Case{Ready, kReadyBanner}, Case{Dead, kDeathBanner}}) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        // Life is full for both, so the death banner must come from the state alone.
        b.player().life = 1200;
        drawAt(b, kOnFloor, c.state, 0, 0);
        EXPECT_EQ(b.pixel(32, 64), c.banner);
        EXPECT_EQ(b.pixel(287, 95), c.banner);
        EXPECT_EQ(b.pixel(31, 64), kWhite);
        EXPECT_EQ(b.pixel(288, 95), kWhite);
        EXPECT_EQ(b.pixel(32, 63), kWhite);
        EXPECT_EQ(b.pixel(32, 96), kWhite);
    }
    drawAt(b, kOnFloor, Playing, 0, 0);
    EXPECT_EQ(b.pixel(100, 80), kWhite);
}
