// fieldcheck route on small fixture rooms, each needing one of the moves: the
// route it writes is replayed here through the real scene machine from a new
// play scene, and must take the items and reach the ending's result panel.
#include "dir_ovir/flow/resources.h"
#include "dir_ovir/flow/scene.h"
#include "tests/fieldcheck/tool_run.h"
#include "tests/support/fixture.h"
#include "yarn/yarn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testing_support;
using namespace fieldcheck_test;

namespace {

struct RouteCase {
    const char* name;
    const char* rows;  // '\n' between rows
    std::vector<std::int32_t> items;  // item codes the route takes
    int extraJumps;
};

// Codes: P 10, a 11, e 15, i 19, b 12.
const std::vector<RouteCase>& cases()
{
    static const std::vector<RouteCase> all = {
        // i lies on a ledge two jumps up.
        {"Jump",
         "UUUUUUUUUUUU\n"
         "U          U\n"
         "U       i  U\n"
         "U      UUU U\n"
         "U          U\n"
         "U   UU     U\n"
         "U@ a  e    U\n"
         "UUUUUUUUUUUU",
         {11, 15, 19}, 0},
        // The only way down to i is through the platforms.
        {"DropThroughPlatform",
         "UUUUUUUUUUUU\n"
         "U@ a  e    U\n"
         "U~~~~~~~~~~U\n"
         "U          U\n"
         "U    i     U\n"
         "UUUUUUUUUUUU",
         {11, 15, 19}, 0},
        // Six cells of gap: only the speed a conveyor gives carries a jump
        // across; a body that falls short is caught in the pit for good.
        {"Conveyor",
         "UUUUUUUUUUUUUUUUUUUUUUUUUU\n"
         "U                        U\n"
         "U                        U\n"
         "U@ae                i    U\n"
         "UUUUU>>>>>>>>      UUUUUUU\n"
         "UUUUUUUUUUUUU      UUUUUUU\n"
         "UUUUUUUUUUUUU      UUUUUUU\n"
         "UUUUUUUUUUUUU      UUUUUUU\n"
         "UUUUUUUUUUUUUUUUUUUUUUUUUU",
         {11, 15, 19}, 0},
        // The start stands on ice with no speed: only jumps get it going.
        {"Ice",
         "UUUUUUUUUUUUUU\n"
         "U            U\n"
         "U            U\n"
         "U@ a    e   iU\n"
         "UIIIIIIIIIIIIU",
         {11, 15, 19}, 0},
        // The ledge is four cells up: one jump falls short, two reach it.
        {"JumpItem",
         "UUUUUUUUUUUU\n"
         "U          U\n"
         "U          U\n"
         "U       i  U\n"
         "U      UUUUU\n"
         "U          U\n"
         "U          U\n"
         "U@ a e  P  U\n"
         "UUUUUUUUUUUU",
         {10, 11, 15, 19}, 1},
        // Walking on takes i third and ends the game before b: the route must
        // jump over i, take b, and come back.
        {"ThirdKeyItemLast",
         "UUUUUUUUUUUUUU\n"
         "U            U\n"
         "U            U\n"
         "U@ a e  i  b U\n"
         "UUUUUUUUUUUUUU",
         {11, 12, 15, 19}, 0},
    };
    return all;
}

void expectReplayTakes(const std::vector<std::int32_t>& codes, int extraJumps, bool ending)
{
    const Replayed r = replayFromPlay(readRecording("route.txt"));
    std::vector<std::int32_t> letters;
    for (const std::int32_t c : codes)
        if (c != 10)
            letters.push_back(c);
    EXPECT_EQ(r.itemsHeld, letters);
    EXPECT_EQ(r.extraJumps, extraJumps);
    if (ending) {
        EXPECT_EQ(r.sceneCode, SceneEnding);
        EXPECT_EQ(r.endingPhase, 1) << "the recording should end on the result panel";
    }
}

class Route : public testing::TestWithParam<std::size_t> {};

TEST_P(Route, FindsARouteThatReplays)
{
    const RouteCase& c = cases()[GetParam()];
    ScratchDir dir;
    writeTestResources(crlf(c.rows));
    const auto run = runFieldcheck("route --out route.txt");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string summary = "resource/dat/field.dat: " + std::to_string(c.items.size()) + " of " +
                                std::to_string(c.items.size()) + " items taken (the game counts 20), ending reached";
    EXPECT_EQ(run.lines().back().rfind(summary, 0), 0u) << run.output;

    startYarn();
    loadResources();
    expectReplayTakes(c.items, c.extraJumps, true);
    Yarn_quit();
}

INSTANTIATE_TEST_SUITE_P(Fieldcheck, Route, testing::Range<std::size_t>(0, cases().size()),
                         [](const testing::TestParamInfo<std::size_t>& param) {
                             return std::string(cases()[param.param].name);
                         });

// b is boxed in: the route takes the rest, ends the game with the third key
// item, and names b with the nearest point it reached.
TEST(FieldcheckRoute, ReportsTheWalledOffItem)
{
    ScratchDir dir;
    writeTestResources(crlf("UUUUUUUUUUUU\n"
                            "U          U\n"
                            "U   UUU    U\n"
                            "U   UbU    U\n"
                            "U   UUU    U\n"
                            "U@ a  e   iU\n"
                            "UUUUUUUUUUUU"));
    const auto run = runFieldcheck("route --out route.txt");
    EXPECT_EQ(run.status, 1) << run.output;
    bool named = false;
    for (const std::string& line : run.lines())
        named = named || line.rfind("item 'b' at (5, 3): not reached; nearest point (", 0) == 0;
    EXPECT_TRUE(named) << run.output;
    EXPECT_EQ(run.lines().back().rfind("resource/dat/field.dat: 3 of 4 items taken", 0), 0u) << run.output;

    startYarn();
    loadResources();
    expectReplayTakes({11, 15, 19}, 0, true);
    Yarn_quit();
}

// The order hint decides the order, even when the items lie the other way
// round; the key item it names last comes last.
TEST(FieldcheckRoute, FollowsTheOrderHint)
{
    ScratchDir dir;
    writeTestResources(crlf("UUUUUUUUUUUUUUUUUU\n"
                            "U                U\n"
                            "U                U\n"
                            "U@    a   e   i  U\n"
                            "UUUUUUUUUUUUUUUUUU"));
    const auto run = runFieldcheck("route --order iea --out route.txt");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto lines = run.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("item 'i'", 0), 0u) << run.output;
    EXPECT_EQ(lines[1].rfind("item 'e'", 0), 0u) << run.output;
    EXPECT_EQ(lines[2].rfind("item 'a'", 0), 0u) << run.output;

    startYarn();
    loadResources();
    expectReplayTakes({11, 15, 19}, 0, true);
    Yarn_quit();
}

// The same map gives the same recording, byte for byte.
TEST(FieldcheckRoute, SameMapSameRoute)
{
    ScratchDir dir;
    writeTestResources(crlf(cases()[0].rows));
    ASSERT_EQ(runFieldcheck("route --out one.txt").status, 0);
    ASSERT_EQ(runFieldcheck("route --out two.txt").status, 0);
    EXPECT_EQ(runCommand("cmp one.txt two.txt").status, 0);
}

TEST(FieldcheckRoute, BadInputGetsOneLineAndStatusTwo)
{
    ScratchDir dir;
    writeFile("binary.dat", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    writeFile("map.dat", crlf("UUU\nU@U\nUUU"));
    const FailingRuns runs = {
        {"route binary.dat", "binary.dat: not a map file (binary data)"},
        {"route missing.dat", "missing.dat: No such file or directory"},
        {"route map.dat --budget lots", "fieldcheck: bad value for --budget: 'lots'"},
        {"route map.dat --out", "fieldcheck: --out needs a value"},
    };
    expectEachFailsWithItsLine(runs);
    // Without resource/ the game cannot start: one line naming what failed.
    const auto run = runFieldcheck("route map.dat");
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines().size(), 1u) << run.output;
    EXPECT_EQ(run.lines()[0].rfind("fieldcheck: cannot start the game (run from the folder that holds resource/): ", 0), 0u)
        << run.output;
}

}  // namespace
