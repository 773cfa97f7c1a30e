// fieldcheck windows: each jump press of a recording moved alone, earlier and
// later, through the real game step. A jump over a pit pressed on the last
// frame before the edge has no room to be late; pressed well before the edge
// it has room either way; the route finder's own routes leave room.
#include "tests/fieldcheck/tool_run.h"
#include "tests/support/fixture.h"
#include "tools/fieldcheck/game_session.h"
#include "tools/fieldcheck/press_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace testing_support;
using namespace fieldcheck_test;
using fieldcheck::Keys;

namespace {

// Walking right from the start, the body must jump the two-cell pit; the key
// items a and e hang where only a jump takes them.
const char* const kPit =
    "UUUUUUUUUUUUUUUUUUUUUUU\n"
    "U                     U\n"
    "U  a  e               U\n"
    "U                     U\n"
    "U@               i    U\n"
    "UUUUUUUUUUUU  UUUUUUUUU\n"
    "U                     U\n"
    "UUUUUUUUUUUUUUUUUUUUUUU";

// Right held from the first frame, jump pressed at frame `press` (-1: never).
std::vector<Keys> walkRight(int press, int frames = 400)
{
    std::vector<Keys> keys(static_cast<std::size_t>(frames), static_cast<Keys>(fieldcheck::KeyRight));
    if (press >= 0)
        keys[std::size_t(press)] |= fieldcheck::KeyJump;
    return keys;
}

void writeRecording(const std::string& file, const std::vector<Keys>& keys)
{
    std::ofstream out(file, std::ios::binary);
    for (const Keys k : keys)
        out << fieldcheck::keysText(k) << "\n";
}

struct PitWalk {
    // The last frame a press still jumps: the one in which the body walks
    // off the edge (the press is read before the body moves).
    int lastOnEdge = -1;
};

PitWalk walkToThePit()
{
    fieldcheck::GameSession session("resource/dat/field.dat");
    PitWalk walk;
    const std::vector<Keys> keys = walkRight(-1);
    for (int t = 0; t < int(keys.size()); ++t) {
        session.frame(keys[std::size_t(t)]);
        if (session.player().state == Playing && !session.player().onGround()) {
            walk.lastOnEdge = t;
            break;
        }
    }
    return walk;
}

TEST(FieldcheckWindows, MeasuresHowLateAndEarlyAPressMayCome)
{
    ScratchDir dir;
    writeTestResources(crlf(kPit));
    const PitWalk walk = walkToThePit();
    ASSERT_GT(walk.lastOnEdge, 60) << "the body never walked off the pit's edge";

    struct Case {
        int press;
        int earliest, latest;  // bounds of early / late
        int fewestLate, mostLate;
    };
    // On the last frame before the edge it cannot come any later; well
    // before it, it may come later and earlier.
    const Case cases[] = {
        {walk.lastOnEdge, 2, fieldcheck::kPressReach, 0, 0},
        {walk.lastOnEdge - 8, 2, fieldcheck::kPressReach, 2, 8},
    };
    for (const Case& c : cases) {
        fieldcheck::GameSession session("resource/dat/field.dat");
        const auto windows = fieldcheck::measurePressWindows(session, walkRight(c.press));
        ASSERT_EQ(windows.size(), 1u) << "press at " << c.press;
        const fieldcheck::PressWindow& w = windows[0];
        EXPECT_EQ(w.frame, c.press);
        EXPECT_GE(w.early, c.earliest) << "press at " << c.press;
        EXPECT_LE(w.early, c.latest) << "press at " << c.press;
        EXPECT_GE(w.late, c.fewestLate) << "press at " << c.press;
        EXPECT_LE(w.late, c.mostLate) << "press at " << c.press;
    }
    fieldcheck::stopMedia();

    // The command names the tight press and fails; the roomy one passes.
    writeRecording("tight.txt", walkRight(walk.lastOnEdge));
    const auto tight = runFieldcheck("windows --route tight.txt");
    EXPECT_EQ(tight.status, 1) << tight.output;
    EXPECT_TRUE(tight.hasLine("press at frame " + std::to_string(walk.lastOnEdge) +
                              ", body at cell (11, 4): window 1 (" + std::to_string(fieldcheck::kPressReach) +
                              " earlier, 0 later): too tight"))
        << tight.output;
    writeRecording("roomy.txt", walkRight(walk.lastOnEdge - 8));
    const auto roomy = runFieldcheck("windows --route roomy.txt");
    EXPECT_EQ(roomy.status, 0) << roomy.output;
    EXPECT_EQ(roomy.lines().back().rfind("roomy.txt: 1 jump presses, smallest window ", 0), 0u) << roomy.output;
}

// The route finder puts its presses where a person has room to time them.
TEST(FieldcheckWindows, TheRouteFinderLeavesRoom)
{
    ScratchDir dir;
    writeTestResources(crlf(kPit));
    ASSERT_EQ(runFieldcheck("route --out route.txt").status, 0);
    const auto run = runFieldcheck("windows --route route.txt");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(FieldcheckWindows, NeedsARoute)
{
    ScratchDir dir;
    writeTestResources(crlf(kPit));
    const auto run = runFieldcheck("windows");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.hasLine("fieldcheck windows: --route ROUTE is needed")) << run.output;
}

}  // namespace
