// The body against the map: landing, ledges, one-way platforms, walls,
// ceilings and the corners where a wall and a ceiling are met at once.
#include "tests/player/bench.h"

#include <gtest/gtest.h>

using namespace bench;

namespace {

constexpr int kFloorRow = 30;
constexpr float kOnFloor = 16 * (kFloorRow - 1);  // top of a body standing on the row

// A room of 60 x 40 cells with open air inside; tests put their floors in.
MapText room()
{
    MapText map(60, 40);
    map.put(2, 38, "@");
    return map;
}

}  // namespace

TEST(PlayerCollision, AFallingBodyLandsFlushFromAnyHeight)
{
    PlayBench b(room());
    Player& p = b.player();
    for (int x = 1; x < 59; ++x)
        b.setTile(x, kFloorRow, 'U');
    for (const float drop : {0.5f, 3.0f, 10.3f, 16.0f, 40.7f, 100.0f, 233.3f}) {
        SCOPED_TRACE("dropped from " + std::to_string(drop) + " px above");
        b.place(320, kOnFloor - drop);
        p.airJumps = 1;
        int frames = 0;
        while (!(p.velocity.y == 0.0f && p.onGround()) && frames < 200) {
            b.step();
            ++frames;
            ASSERT_LT(p.position.y, kOnFloor + 5.0f);  // never more than 4 px into the floor
        }
        EXPECT_EQ(p.position.y, kOnFloor);
        EXPECT_EQ(p.velocity.y, 0.0f);
        EXPECT_EQ(p.airJumps, 0);
    }
    // A body moving up is never landed: it passes up through a platform.
    for (int x = 1; x < 59; ++x)
        b.setTile(x, kFloorRow, '~');
    b.place(320, kOnFloor + 2.0f);
    p.velocity.y = -0.4f;
    b.step();
    EXPECT_FLOAT_EQ(p.position.y, kOnFloor + 1.8f);
    EXPECT_LT(p.velocity.y, 0.0f);
}

TEST(PlayerCollision, ALedgeCarriesTheBodyWhileItOverlapsByMoreThanTwoPixels)
{
    PlayBench b(room());
    Player& p = b.player();
    b.setTile(10, kFloorRow, 'U');  // right edge of a ledge: column 11 open
    b.setTile(20, kFloorRow, 'U');  // left edge of a ledge: column 19 open
    for (int subX = 0; subX < 16; ++subX) {
        SCOPED_TRACE("subX " + std::to_string(subX));
        b.place(float(16 * 10 + subX), kOnFloor);
        EXPECT_EQ(p.onGround(), subX <= 13);
        b.place(float(16 * 19 + subX), kOnFloor);
        EXPECT_EQ(p.onGround(), subX >= 3);
    }
    // Walking off: standing at subX 13, falling from 14.
    b.place(16 * 10 + 13, kOnFloor);
    b.step();
    EXPECT_EQ(p.position.y, kOnFloor);
    b.place(16 * 10 + 14, kOnFloor);
    b.step();
    EXPECT_GT(p.position.y, kOnFloor);
    b.place(16 * 19 + 2, kOnFloor);
    b.step();
    EXPECT_GT(p.position.y, kOnFloor);
}

TEST(PlayerCollision, JumpAndDownDropThroughAPlatform)
{
    PlayBench b(room());
    Player& p = b.player();
    for (int x = 10; x <= 20; ++x)
        b.setTile(x, kFloorRow, '~');
    b.place(240, kOnFloor);
    b.input.keys[YarnKeyZ] = true;
    b.input.keys[YarnKeyDown] = true;
    const float sinks[] = {0.2f, 0.6f, 1.2f, 2.0f, 3.0f, 4.2f, 5.6f};
    for (int frame = 0; frame < 7; ++frame) {
        b.step();
        EXPECT_NEAR(p.position.y - kOnFloor, sinks[frame], 1e-4) << "frame " << frame + 1;
    }
    EXPECT_FALSE(p.onGround());
    EXPECT_TRUE(b.effects().empty());  // the press did not jump
    b.steps(20);
    EXPECT_GT(p.position.y, 16.0f * kFloorRow);  // through, and falling on

    // Letting go of either button while the feet are within 4 pixels lands
    // the body on the platform again; from the seventh frame it is too late.
    // (In the first frame there is nothing to let go of yet: jump alone jumps.)
    for (const int released : {YarnKeyZ, YarnKeyDown}) {
        for (int releaseFrame = 2; releaseFrame <= 7; ++releaseFrame) {
            SCOPED_TRACE("released " + std::string(released == YarnKeyZ ? "jump" : "down") +
                         " in frame " + std::to_string(releaseFrame));
            b.place(240, kOnFloor);
            b.input.keys[YarnKeyZ] = true;
            b.input.keys[YarnKeyDown] = true;
            b.steps(releaseFrame - 1);
            b.input.keys[released] = false;
            b.step();
            if (releaseFrame <= 6) {
                EXPECT_EQ(p.position.y, kOnFloor);
                EXPECT_EQ(p.velocity.y, 0.0f);
            } else {
                EXPECT_GT(p.position.y, kOnFloor + 5.0f);
            }
        }
    }
}

TEST(PlayerCollision, NoDropWhileMoreThanTwoPixelsStandOnSolidGround)
{
    PlayBench b(room());
    Player& p = b.player();
    struct Case {
        const char* floor;  // under columns 10 and 11
        int subX;
        bool drops;
    };
    for (const Case c : {Case{"~U", 2, true}, Case{"~U", 3, false}, Case{"U~", 13, false},
                         Case{"U~", 14, true}, Case{"~~", 7, true}, Case{"UU", 0, false},
                         Case{"~>", 5, false}}) {
        SCOPED_TRACE(std::string("floor '") + c.floor + "' at subX " + std::to_string(c.subX));
        b.setTile(10, kFloorRow, c.floor[0]);
        b.setTile(11, kFloorRow, c.floor[1]);
        b.place(float(160 + c.subX), kOnFloor);
        b.input.keys[YarnKeyZ] = true;
        b.input.keys[YarnKeyDown] = true;
        b.steps(8);
        if (c.drops)
            EXPECT_GT(p.position.y, kOnFloor + 5.0f);
        else
            EXPECT_EQ(p.position.y, kOnFloor);
    }
}

TEST(PlayerCollision, AJumpUnderASolidRowStopsFlushBelowIt)
{
    PlayBench b(room());
    Player& p = b.player();
    for (int x = 1; x < 59; ++x) {
        b.setTile(x, kFloorRow, 'U');
        b.setTile(x, kFloorRow - 3, 'B');  // a ceiling 32 px above the head
    }
    b.place(320, kOnFloor);
    p.velocity.x = 1.0f;
    b.input.keys[YarnKeyZ] = true;
    float highest = kOnFloor;
    for (int frame = 0; frame < 10; ++frame) {
        b.step();
        highest = std::min(highest, p.position.y);
    }
    const float below = 16 * (kFloorRow - 2);
    EXPECT_EQ(highest, below);
    // The frame of the bump: the upward speed is gone, the sideways one is not.
    b.place(320, below + 2.0f);
    p.velocity = Vec2D(1.0f, -3.2f);
    b.step();
    EXPECT_EQ(p.position.y, below);
    EXPECT_EQ(p.velocity.y, 0.0f);
    EXPECT_FLOAT_EQ(p.velocity.x, 0.99f);
}

TEST(PlayerCollision, AWallOnTheRightStopsTheBodyFlushEveryFrame)
{
    PlayBench b(room());
    Player& p = b.player();
    for (int x = 1; x < 59; ++x)
        b.setTile(x, kFloorRow, 'U');
    b.setTile(20, kFloorRow - 1, 'U');  // the wall: body flush at x 304
    b.place(280, kOnFloor);
    p.velocity.x = 2.0f;
    b.input.keys[YarnKeyRight] = true;
    b.steps(20);
    for (int frame = 0; frame < 5; ++frame) {
        b.step();
        // Stopped, then the drive of the same update gives it 0.08 again,
        // which the next frame's move spends against the wall.
        EXPECT_EQ(p.position.x, 304.0f);
        EXPECT_FLOAT_EQ(p.velocity.x, 0.08f);
    }
    // On ice the drive gives nothing back: the body rests against the wall.
    b.setTile(19, kFloorRow, 'I');
    b.setTile(18, kFloorRow, 'I');
    b.place(290, kOnFloor);
    p.velocity.x = 1.5f;
    b.steps(20);
    EXPECT_EQ(p.position.x, 304.0f);
    EXPECT_EQ(p.velocity.x, 0.0f);
}

TEST(PlayerCollision, WallProbesLookAtTheRightColumnEvenWhenAligned)
{
    PlayBench b(room());
    Player& p = b.player();
    struct Case {
        int dx, dy;  // the one solid cell, from the body's own cell
        int subY;
        bool left, right;
    };
    const Case cases[] = {
        {1, 0, 0, false, true},   // right beside an aligned body: a wall
        {-1, 0, 0, false, false}, // left beside it: not yet
        {0, 1, 2, false, false},  // the floor underfoot is no wall...
        {0, 1, 3, true, false},   // ...until the feet are 3 px into it
        {1, 1, 2, false, false},
        {1, 1, 3, false, true},
        {0, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cell (" + std::to_string(c.dx) + ", " + std::to_string(c.dy) +
                     ") at subY " + std::to_string(c.subY));
        b.field().tiles.fill(Empty);
        b.setTile(20 + c.dx, 20 + c.dy, 'U');
        b.place(320, float(320 + c.subY));
        EXPECT_EQ(p.hitWallLeft(), c.left);
        EXPECT_EQ(p.hitWallRight(), c.right);
    }
    // Moving right from there it stays put.
    b.field().tiles.fill(Empty);
    b.setTile(21, 20, 'U');
    b.place(320, 320);
    p.velocity.x = 1.0f;
    b.step();
    EXPECT_EQ(p.position.x, 320.0f);
    EXPECT_EQ(p.velocity.x, 0.0f);
}

TEST(PlayerCollision, AtACornerTheDeeperSideDecides)
{
    PlayBench b(room());
    Player& p = b.player();
    enum Outcome { Ceiling, Wall };
    struct Case {
        int side;  // +1: the solid cell is up and right, -1: up and left
        int subX, subY;
        bool wholeRow;  // a ceiling across the whole width
        Outcome outcome;
    };
    const Case cases[] = {
        {+1, 5, 10, false, Ceiling}, {+1, 12, 10, false, Wall}, {+1, 10, 10, false, Ceiling},
        {+1, 11, 10, false, Wall},   {+1, 12, 10, true, Ceiling},
        {-1, 4, 10, false, Wall},    {-1, 5, 10, false, Wall},  {-1, 6, 10, false, Ceiling},
        {-1, 11, 10, false, Ceiling}, {-1, 4, 10, true, Ceiling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side > 0 ? "right" : "left") + " corner, subX " +
                     std::to_string(c.subX) + ", subY " + std::to_string(c.subY) +
                     (c.wholeRow ? ", whole row" : ""));
        b.field().tiles.fill(Empty);
        b.setTile(c.side > 0 ? 21 : 20, 20, 'U');
        if (c.wholeRow)
            b.setTile(c.side > 0 ? 20 : 21, 20, 'U');
        // Moving up and sideways; after this frame's move the body is at
        // subX, subY in cell (20, 20).
        const float x = float(320 + c.subX), y = float(320 + c.subY);
        b.place(x - float(c.side), y + 2.0f);
        p.velocity = Vec2D(float(c.side), -2.2f);
        b.step();
        if (c.outcome == Ceiling) {
            EXPECT_EQ(p.position.x, x);
            EXPECT_EQ(p.position.y, 336.0f);
            EXPECT_EQ(p.velocity.y, 0.0f);
            EXPECT_FLOAT_EQ(p.velocity.x, 0.99f * float(c.side));
        } else {
            EXPECT_EQ(p.position.x, c.side > 0 ? 320.0f : 336.0f);
            EXPECT_EQ(p.position.y, y);
            EXPECT_EQ(p.velocity.x, 0.0f);
            EXPECT_FLOAT_EQ(p.velocity.y, -2.0f);
        }
    }
}
