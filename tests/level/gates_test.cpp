// The shipped world's gates: the high ledge in the first room and the ladder
// in the west well (the two ways to the sky), and the ledge into the last
// tower. A player without the jump item must not get onto any of them,
// whatever the run-up and the timing; with it, a double jump must. Played
// with the real character on the real map, so a change of the jump or of the
// rooms that opens or shuts a gate shows here.
#include "dir_ovir/flow/resources.h"
#include "dir_ovir/player/player.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/world/field.h"
#include "tests/support/fixture.h"
#include "yarn/yarn_keys.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

using namespace testing_support;

namespace {


// A ledge and the floor below it, in cells. The body stands on the ledge when
// its top-left cell is in row standRow and its column lies in [fromX, toX].
struct Gate {
    const char* name;
    int floorRow;            // row the body stands in on the floor below
    int floorFromX, floorToX;
    int standRow;            // row the body stands in on the ledge
    int fromX, toX;
    int towards;             // the ledge lies this way from the floor: -1 left, +1 right
    char item;               // an item on the ledge that counts as getting there, or 0
};

// The first room (1,1): the ledge with 'm' three rows above the floor, left.
const Gate kSkyGate{"sky gate in the first room", 32, 27, 41, 29, 22, 26, -1, 'm'};
// The west well (0,2): the lowest platform of the ladder up to the west tower,
// three rows above the floor; a player comes in from the right.
const Gate kWellGate{"ladder gate in the west well", 51, 1, 19, 48, 7, 11, -1, 0};
// The gate hall (4,4): the ledge into the tower three rows above the floor, right.
const Gate kTowerGate{"tower gate in the gate hall", 87, 85, 103, 84, 104, 124, +1, 0};

void PrintTo(const Gate& gate, std::ostream* out)
{
    *out << gate.name;
}

class ShippedWorld {
public:
    ShippedWorld()
    {
        writeTestResources(readFile(std::string(QUORVIX_SOURCE_DIR) + "/resource/dat/field.dat"));
        startYarn();
        loadResources();
        Yarn_setInputSource(&input_);
        game_ = std::make_unique<GameMain>(data_);
        fresh_ = game_->field.tiles;
    }
    ~ShippedWorld()
    {
        game_.reset();
        Yarn_setInputSource(nullptr);
        Yarn_quit();
    }

    // One try from rest on the floor cell (x, gate.floorRow): walk towards the
    // ledge, jump at frame jumpAt, optionally turn round at frame turnAt and
    // jump again at frame secondAt (-1: never). True when the body gets onto
    // the ledge.
    bool reaches(const Gate& gate, int x, int extraJumps, int jumpAt, int turnAt, int secondAt)
    {
        Player& p = game_->player;
        game_->field.tiles = fresh_;
        data_.reset();
        data_.extraJumps = extraJumps;
        p.position = Vec2D(16.0f * x, 16.0f * gate.floorRow);
        p.velocity = Vec2D(0.0f, 0.0f);
        p.direction = gate.towards;
        p.airJumps = 0;
        p.life = 1200;
        p.state = Playing;
        press(false);
        for (int frame = 0; frame < jumpAt + 140; ++frame) {
            int dir = 0;
            if (frame == turnAt)
                dir = -gate.towards;
            press(frame == jumpAt || frame == secondAt, dir);
            p.move();
            if (p.state == ItemGet)
                return gate.item && p.lastItem == tileCodeOf(gate.item);
            if (p.state != Playing)
                return false;  // a spike: not the way onto a ledge
            if (p.onGround() && p.velocity.y == 0.0f && p.tileY() == gate.standRow &&
                p.tileX() >= gate.fromX && p.tileX() <= gate.toX)
                return true;
        }
        return false;
    }

    // Whether a body can start in the cell (no block in the way).
    bool open(int x, int y) const
    {
        return !game_->field.isSolid(x, y) && !game_->field.isSolid(x + 1, y);
    }

private:
    void press(bool jump, int dir = 0)
    {
        input_.keys[YarnKeyZ] = jump;
        input_.keys[YarnKeyLeft] = dir < 0;
        input_.keys[YarnKeyRight] = dir > 0;
        Yarn_sampleInput();
    }

    ScratchDir dir_;
    YarnManualInput input_;
    PlayerData data_;
    std::unique_ptr<GameMain> game_;
    decltype(Field::tiles) fresh_{};
};

class LevelGate : public ::testing::TestWithParam<Gate> {};

TEST_P(LevelGate, StaysShutWithoutTheJumpItem)
{
    const Gate& gate = GetParam();
    ShippedWorld world;
    for (int x = gate.floorFromX; x <= gate.floorToX; ++x) {
        if (!world.open(x, gate.floorRow))
            continue;
        for (int jumpAt = 0; jumpAt < 100; ++jumpAt)
            for (int turn : {-1, 6, 12, 18})
                ASSERT_FALSE(world.reaches(gate, x, 0, jumpAt, turn < 0 ? -1 : jumpAt + turn, -1))
                    << gate.name << ": a single jump from column " << x << " at frame " << jumpAt
                    << " gets onto the ledge";
    }
}

TEST_P(LevelGate, OpensToADoubleJump)
{
    const Gate& gate = GetParam();
    ShippedWorld world;
    int ways = 0;
    for (int x = gate.floorFromX; x <= gate.floorToX; ++x) {
        if (!world.open(x, gate.floorRow))
            continue;
        for (int jumpAt = 0; jumpAt < 60; jumpAt += 3)
            for (int second = 6; second <= 30; second += 4)
                if (world.reaches(gate, x, 1, jumpAt, -1, jumpAt + second))
                    ++ways;
    }
    // Not a pixel-perfect trick: many run-ups and timings work.
    EXPECT_GE(ways, 20) << gate.name;
}

std::string gateTestName(const ::testing::TestParamInfo<Gate>& gate)
{
    static const char* const names[] = {"SkyGate", "WellGate", "TowerGate"};
    return names[gate.index];
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelGate, ::testing::Values(kSkyGate, kWellGate, kTowerGate),
                         gateTestName);

}  // namespace
