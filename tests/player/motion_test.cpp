// The character's states and motion: the ready pause, walking, jumping,
// gravity, the tiles underfoot, the play time and the camera.
#include "tests/player/bench.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bench;

namespace {

constexpr float kGround = 58 * 16;  // top of a body standing on the bottom row
constexpr float kHigh = 160;        // far above the ground

// A room of 70 x 60 cells, the start on the floor near the left wall.
MapText room()
{
    MapText map(70, 60);
    map.put(3, 58, "@");
    return map;
}

}  // namespace

TEST(PlayerMotion, TheReadyPauseHoldsTheBodyFor51Frames)
{
    MapText map = room();
    map.at(3, 58) = ' ';
    map.put(3, 40, "@");  // in mid-air
    PlayBench b(map);
    Player& p = b.player();
    EXPECT_EQ(p.state, Ready);
    EXPECT_EQ(p.life, 1200);
    ASSERT_EQ(b.sounds.size(), 1u);
    EXPECT_EQ(b.sounds[0].kind, YarnSoundCall::BgmPlay);
    EXPECT_EQ(b.sounds[0].name, "resource/sound/tuk1.ogg");
    EXPECT_EQ(b.sounds[0].value, -1);
    EXPECT_TRUE(Yarn_bgmPlaying());
    b.clearSounds();

    b.input.keys[YarnKeyRight] = true;  // ignored while ready
    b.input.keys[YarnKeyZ] = true;
    for (int frame = 1; frame <= 51; ++frame) {
        b.step();
        ASSERT_EQ(p.state, frame <= 50 ? Ready : Playing) << "frame " << frame;
        ASSERT_EQ(p.position.x, 48.0f);
        ASSERT_EQ(p.position.y, 640.0f);
        ASSERT_EQ(b.game->view.position.y, 640.0f);
    }
    EXPECT_EQ(p.direction, 0);
    EXPECT_EQ(p.frameCount, 0);
    EXPECT_TRUE(b.sounds.empty());

    b.step();  // the first frame of play: gravity, and the held key walks
    EXPECT_FLOAT_EQ(p.position.y, 640.2f);
    EXPECT_EQ(p.direction, 1);
    EXPECT_EQ(p.frameCount, 1);
    EXPECT_TRUE(b.effects().empty());  // z was held, not pushed
}

TEST(PlayerMotion, AJumpFromLevelGroundRises38Pixels)
{
    PlayBench b(room());
    Player& p = b.player();
    b.place(48, kGround);
    b.input.keys[YarnKeyZ] = true;
    float highest = kGround;
    int highestFrame = 0;
    int landedFrame = 0;
    for (int frame = 1; frame <= 60 && landedFrame == 0; ++frame) {
        b.step();
        if (p.position.y < highest) {
            highest = p.position.y;
            highestFrame = frame;
        }
        if (frame > 1 && p.position.y == kGround)
            landedFrame = frame;
    }
    EXPECT_NEAR(kGround - highest, 38.0f, 1e-3);
    EXPECT_EQ(highestFrame, 19);
    EXPECT_EQ(landedFrame, 39);
    EXPECT_EQ(p.velocity.y, 0.0f);
    EXPECT_EQ(b.effects(), std::vector<std::string>{"jump"});
}

TEST(PlayerMotion, HorizontalSpeedBlendsTowardsTheWalkingTarget)
{
    PlayBench b(room());
    Player& p = b.player();
    struct Case {
        const char* name;
        float y;
        int key;
        float firstFrame;
    };
    const Case cases[] = {
        {"ground, right", kGround, YarnKeyRight, 0.08f}, {"ground, left", kGround, YarnKeyLeft, -0.08f},
        {"air, right", kHigh, YarnKeyRight, 0.02f},      {"air, left", kHigh, YarnKeyLeft, -0.02f},
        {"ground, no key", kGround, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.place(400, c.y);
        b.input.keys[c.key] = c.key != 0;
        b.step();
        EXPECT_FLOAT_EQ(p.velocity.x, c.firstFrame);
    }

    // On the ground the speed closes 4 % of the gap per frame, in the air 1 %.
    b.place(48, kGround);
    b.input.keys[YarnKeyRight] = true;
    b.steps(300);
    EXPECT_NEAR(p.velocity.x, 2.0f, 1e-4);
    EXPECT_EQ(p.position.y, kGround);

    b.place(48, kHigh);
    b.input.keys[YarnKeyRight] = true;
    b.steps(100);
    EXPECT_NEAR(p.velocity.x, 2.0 * (1.0 - std::pow(0.99, 100)), 1e-4);
}

TEST(PlayerMotion, TheTileUnderfootDrivesTheBody)
{
    PlayBench b(room());
    Player& p = b.player();
    struct Case {
        const char* floor;  // the cells under columns 10 and 11
        int subX;
        int key;
        float vx, expected;
    };
    const Case cases[] = {
        {"<<", 0, YarnKeyRight, 0.0f, 0.0f},      // target 2 - 2: at rest
        {"<<", 0, YarnKeyLeft, 0.0f, -0.16f},     // target -2 - 2
        {"<<", 0, 0, 0.0f, -0.08f},
        {">>", 0, YarnKeyRight, 0.0f, 0.16f},
        {">>", 0, YarnKeyLeft, 0.0f, 0.0f},
        {"II", 0, YarnKeyLeft, 1.5f, 1.5f},       // ice keeps the speed it was reached with
        {"II", 0, YarnKeyRight, 0.0f, 0.0f},
        {"IU", 4, YarnKeyRight, 1.5f, 1.5f},      // mostly over the left cell: ice
        {"IU", 8, YarnKeyRight, 1.5f, 1.52f},     // mostly over the right cell: plain
        {" I", 4, YarnKeyRight, 1.5f, 1.5f},      // left cell open air: the right one counts
        {"U<", 10, YarnKeyRight, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("floor '") + c.floor + "' at subX " + std::to_string(c.subX));
        b.setTile(10, 59, c.floor[0]);
        b.setTile(11, 59, c.floor[1]);
        b.place(float(160 + c.subX) - c.vx, kGround);
        p.velocity.x = c.vx;
        b.input.keys[c.key] = c.key != 0;
        b.step();
        EXPECT_FLOAT_EQ(p.velocity.x, c.expected);
        EXPECT_EQ(p.position.y, kGround);
    }
    // On ice the speed stays, whichever way the body is sent.
    b.setTile(10, 59, 'I');
    b.setTile(11, 59, 'I');
    b.setTile(12, 59, 'I');
    b.place(160, kGround);
    p.velocity.x = 0.25f;
    b.input.keys[YarnKeyLeft] = true;
    b.steps(10);
    EXPECT_EQ(p.velocity.x, 0.25f);
    EXPECT_EQ(p.direction, -1);
}

TEST(PlayerMotion, LeftAndRightTogetherWalkRightAndTheDirectionStays)
{
    PlayBench b(room());
    Player& p = b.player();
    b.place(400, kGround);
    b.input.keys[YarnKeyLeft] = true;
    b.input.keys[YarnKeyRight] = true;
    b.step();
    EXPECT_EQ(p.direction, 1);
    EXPECT_FLOAT_EQ(p.velocity.x, 0.08f);
    b.releaseAll();
    b.steps(10);
    EXPECT_EQ(p.direction, 1);
    EXPECT_GT(p.velocity.x, 0.5f);
}

TEST(PlayerMotion, NoJumpWhileDownIsHeld)
{
    PlayBench b(room());
    Player& p = b.player();
    b.place(400, kGround);
    b.input.keys[YarnKeyDown] = true;
    b.input.keys[YarnKeyZ] = true;
    b.step();
    EXPECT_EQ(p.position.y, kGround);
    EXPECT_EQ(p.velocity.y, 0.0f);
    EXPECT_TRUE(b.effects().empty());

    b.input.keys[YarnKeyDown] = false;
    b.input.keys[YarnKeyZ] = false;
    b.step();
    b.input.keys[YarnKeyZ] = true;
    b.step();
    EXPECT_FLOAT_EQ(p.velocity.y, -3.8f);
    EXPECT_EQ(b.effects(), std::vector<std::string>{"jump"});
}

TEST(PlayerMotion, MidAirJumpsNeedJumpItemsOrAHit)
{
    PlayBench b(room());
    Player& p = b.player();
    struct Case {
        bool fromGround;
        int extraJumps, airJumps;
        int jumps;         // of three presses, three frames apart
        int airJumpsAfter;
    };
    const Case cases[] = {
        {false, 0, 0, 0, 0}, {false, 1, 0, 1, 1}, {false, 2, 0, 2, 2},
        {false, 0, -1, 1, 0},  // a hit allows one
        {false, 1, -1, 2, 1},
        {true, 0, 0, 1, 0},    // a jump from the ground is free
        {true, 1, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fromGround ? "ground" : "air") + ", extraJumps " +
                     std::to_string(c.extraJumps) + ", airJumps " + std::to_string(c.airJumps));
        b.place(400, c.fromGround ? kGround : kHigh);
        b.data.extraJumps = c.extraJumps;
        p.airJumps = c.airJumps;
        for (int press = 0; press < 3; ++press) {
            b.input.keys[YarnKeyZ] = true;
            b.step();
            b.input.keys[YarnKeyZ] = false;
            b.steps(2);
        }
        EXPECT_EQ(int(b.effects().size()), c.jumps);
        EXPECT_EQ(p.airJumps, c.airJumpsAfter);
    }
}

TEST(PlayerMotion, AFreeFallMoves4Point2PixelsPerFrame)
{
    PlayBench b(room());
    Player& p = b.player();
    b.place(400, kHigh);
    b.steps(20);
    for (int frame = 21; frame <= 40; ++frame) {
        const float before = p.position.y;
        b.step();
        EXPECT_EQ(p.velocity.y, 4.0f) << "frame " << frame;
        EXPECT_NEAR(p.position.y - before, 4.2f, 1e-4) << "frame " << frame;
    }
}

TEST(PlayerMotion, PlayTimeIsWholeSecondsOfBodyUpdates)
{
    PlayBench b(room());
    Player& p = b.player();
    b.place(48, kGround);
    b.steps(149);
    EXPECT_EQ(p.frameCount, 149);
    EXPECT_EQ(b.data.playSeconds, 2);
    b.step();
    EXPECT_EQ(b.data.playSeconds, 3);
}

TEST(PlayerMotion, TheCameraEasesATwentiethOfTheWayToTheBodyAndItsLead)
{
    PlayBench b(room());
    Player& p = b.player();
    // After this frame's update the body is at (100, 50) with velocity (2, 3)
    // before the drive; the lead is taken from the speed after the drive.
    struct Case {
        int direction;
        float vx, cameraX;
    };
    for (const Case c : {Case{1, 2.0f, 8.0f}, Case{-1, 1.96f, 7.94f}}) {
        SCOPED_TRACE("direction " + std::to_string(c.direction));
        b.place(98, 47);
        p.velocity = Vec2D(2.0f, 2.8f);
        p.direction = c.direction;
        b.game->view.setPosition(Vec2D(0.0f, 0.0f));
        b.step();
        ASSERT_FLOAT_EQ(p.position.x, 100.0f);
        ASSERT_FLOAT_EQ(p.position.y, 50.0f);
        ASSERT_FLOAT_EQ(p.velocity.x, c.vx);
        ASSERT_FLOAT_EQ(p.velocity.y, 3.0f);
        EXPECT_FLOAT_EQ(b.game->view.position.x, c.cameraX);
        EXPECT_FLOAT_EQ(b.game->view.position.y, 2.5f);
    }
}
