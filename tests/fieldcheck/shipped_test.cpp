// The shipped map: it passes the checker, and the route finder proves the
// game winnable: its route, replayed from a fresh play scene, takes all 20
// items and ends on the ending's result panel.
#include "dir_ovir/flow/resources.h"
#include "dir_ovir/flow/scene.h"
#include "tests/fieldcheck/tool_run.h"
#include "tests/support/fixture.h"
#include "yarn/yarn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace testing_support;
using namespace fieldcheck_test;
namespace fs = std::filesystem;

namespace {

const std::string kShippedMap = std::string(QUORVIX_SOURCE_DIR) + "/resource/dat/field.dat";
const std::string kShippedResources = std::string(QUORVIX_SOURCE_DIR) + "/resource";

TEST(ShippedMap, PassesTheChecker)
{
    if (!fs::exists(kShippedMap))
        GTEST_SKIP() << "no shipped map yet";
    const auto run = runFieldcheck("lint '" + kShippedMap + "'");
    EXPECT_EQ(run.status, 0) << run.output;
}

// The route finder wins the shipped map in the level's intended item order,
// the way the committed docs/route.txt is made.
TEST(ShippedMap, IsWinnableWithEveryItem)
{
    for (const char* needed : {"/dat/field.dat", "/image/field.bmp", "/image/tuk.bmp", "/image/msg.bmp",
                               "/sound/tuk1.ogg", "/sound/tuk2.ogg"})
        if (!fs::exists(kShippedResources + needed))
            GTEST_SKIP() << "the shipped resources are not all there yet: " << needed;
    ScratchDir dir;
    fs::create_directory_symlink(kShippedResources, "resource");

    const auto run = runFieldcheck("route --order cdhjPnklbmoaferpgzqi --out route.txt");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.lines().back().rfind("resource/dat/field.dat: 20 of 20 items taken, ending reached", 0), 0u)
        << run.output;

#ifdef QUORVIX_REPLAY_BINARY
    const auto replayed = runCommand(std::string("'") + QUORVIX_REPLAY_BINARY +
                                     "' --from play --no-draw --input route.txt");
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("scene 4,"), std::string::npos) << replayed.output;
    EXPECT_NE(replayed.output.find("(20 held)"), std::string::npos) << replayed.output;
#endif

    startYarn();
    loadResources();
    const Replayed r = replayFromPlay(readRecording("route.txt"));
    EXPECT_EQ(r.itemsHeld.size() + std::size_t(r.extraJumps), 20u);
    EXPECT_EQ(r.extraJumps, 1);
    EXPECT_EQ(r.sceneCode, SceneEnding);
    EXPECT_EQ(r.endingPhase, 1);
    Yarn_quit();
}

// The committed winning route, each jump press moved alone by up to eight
// frames each way: every press still lands within two frames either way (a
// window of five), or the check fails naming the tight presses.
TEST(ShippedMap, RouteTimingIsMeasured)
{
    if (!fs::exists(kShippedMap))
        GTEST_SKIP() << "no shipped map yet";
    ScratchDir dir;
    fs::create_directory_symlink(kShippedResources, "resource");
    const std::string route = std::string(QUORVIX_SOURCE_DIR) + "/docs/route.txt";
    const auto run = runFieldcheck("windows --route '" + route + "'");
    std::printf("%s\n", run.lines().empty() ? "" : run.lines().back().c_str());
    ASSERT_FALSE(run.lines().empty()) << run.output;
    EXPECT_NE(run.lines().back().find(" jump presses, smallest window "), std::string::npos) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

// No dead ends: from a seeded sample of the cells a body can stand in (the
// start, one cell of each room, and more), holding nothing, the route finder
// finds its way back to the start, taking the items on its way but never a
// third key item. Split into parts that the suite runs side by side.
class ShippedSoftlock : public ::testing::TestWithParam<int> {};

constexpr int kSoftlockParts = 5;

TEST_P(ShippedSoftlock, EveryCellTriedFindsTheStart)
{
    if (!fs::exists(kShippedMap))
        GTEST_SKIP() << "no shipped map yet";
    ScratchDir dir;
    fs::create_directory_symlink(kShippedResources, "resource");
    const auto run = runFieldcheck("softlock --sample 50 --seed 24 --shard " + std::to_string(GetParam()) + "/" +
                                   std::to_string(kSoftlockParts));
    EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Part, ShippedSoftlock, ::testing::Range(1, kSoftlockParts + 1));

}  // namespace
