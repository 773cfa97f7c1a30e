// fieldcheck noise: each leg of a recording tried again and again with its
// jump and direction presses moved at random by up to K frames. A jump over a
// pit onto a wide floor lands whatever the hands do; the same pit crossed to a
// one-cell ledge at the far end of the jump does not. Legs are cut where the
// body stands, and the top of a rise or a bump on a ceiling is no standing.
#include "tests/fieldcheck/tool_run.h"
#include "tests/support/fixture.h"
#include "tools/fieldcheck/game_session.h"
#include "tools/fieldcheck/noise.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace testing_support;
using namespace fieldcheck_test;
using fieldcheck::Keys;

namespace {

// The body walks right off the start floor (its last cell in column 10) over
// a pit of spikes. On the wide side the floor goes on from column 15; on the
// ledge side there is one floor cell, column 16, against a wall.
const char* const kWideFloor =
    "UUUUUUUUUUUUUUUUUUUUUUUUUUUUUU\n"
    "U                            U\n"
    "U                            U\n"
    "U                            U\n"
    "U@                           U\n"
    "UUUUUUUUUUU    UUUUUUUUUUUUUUU\n"
    "U          ****              U\n"
    "UUUUUUUUUUUUUUUUUUUUUUUUUUUUUU";
const char* const kLedge =
    "UUUUUUUUUUUUUUUUUUUUUUUUUUUUUU\n"
    "U                UUUUUUUUUUUUU\n"
    "U                UUUUUUUUUUUUU\n"
    "U                UUUUUUUUUUUUU\n"
    "U@               UUUUUUUUUUUUU\n"
    "UUUUUUUUUUU     UUUUUUUUUUUUUU\n"
    "U          *****             U\n"
    "UUUUUUUUUUUUUUUUUUUUUUUUUUUUUU";

// Right held from the first frame, jump pressed for one frame at `press`.
std::vector<Keys> walkAndJump(int press, int frames = 400)
{
    std::vector<Keys> keys(static_cast<std::size_t>(frames), Keys(fieldcheck::KeyRight));
    keys[std::size_t(press)] = Keys(keys[std::size_t(press)] | fieldcheck::KeyJump);
    return keys;
}

void writeRecording(const std::string& file, const std::vector<Keys>& keys)
{
    std::ofstream out(file, std::ios::binary);
    for (const Keys k : keys)
        out << fieldcheck::keysText(k) << "\n";
}

// The last frame a jump press still jumps: the one in which the body, walking
// right, leaves the start floor (the same in both maps). Measured once: the
// media layer starts only once in a process.
int edgeFrame()
{
    static const int edge = [] {
        int found = -1;
        {
            fieldcheck::GameSession session("resource/dat/field.dat");
            for (int t = 0; t < 400 && found < 0; ++t) {
                session.frame(fieldcheck::KeyRight);
                if (session.player().state == Playing && !session.player().onGround())
                    found = t;
            }
        }
        fieldcheck::stopMedia();
        return found;
    }();
    return edge;
}

TEST(FieldcheckNoise, AWideFloorLandsEveryTryAndALedgeAtTheFarEndDoesNot)
{
    struct Case {
        const char* name;
        const char* map;
        int beforeEdge;  // frames before the edge the route presses jump
        bool everyTry;
    };
    // To the ledge the route presses two frames before the edge: moved three
    // earlier the jump falls short, three later the body has walked off.
    const Case cases[] = {{"wide floor", kWideFloor, 6, true}, {"ledge", kLedge, 2, false}};
    for (const Case& c : cases) {
        ScratchDir dir;
        writeTestResources(crlf(c.map));
        const int edge = edgeFrame();
        ASSERT_GT(edge, 60) << c.name << ": the body never walked off the start floor";
        writeRecording("route.txt", walkAndJump(edge - c.beforeEdge));

        const auto run = runFieldcheck("noise --route route.txt --shift 3 --tries 40");
        const std::string leg = "leg 1, frames " + std::to_string(edge - c.beforeEdge - 1) + "-";
        ASSERT_EQ(run.lines().size(), 5u) << c.name << "\n" << run.output;
        const std::string line = run.lines()[0];
        EXPECT_EQ(line.rfind(leg, 0), 0u) << c.name << "\n" << run.output;
        EXPECT_NE(line.find(", from cell (10, 4), room (0, 0): "), std::string::npos) << c.name << "\n" << line;
        if (c.everyTry) {
            EXPECT_EQ(run.status, 0) << c.name << "\n" << run.output;
            EXPECT_NE(line.find(": 40 of 40 land (100 %)"), std::string::npos) << c.name << "\n" << line;
            EXPECT_EQ(run.lines()[1], "the route takes 0 items and no ending");
            EXPECT_EQ(run.lines()[2], "legs past item 10 with tries that hit spikes: none");
            EXPECT_EQ(run.lines()[4], "route.txt: 1 leg, 0 under 90 %, expected misses 0.00 (shift 3, 40 tries, seed 1)");
        } else {
            EXPECT_EQ(run.status, 1) << c.name << "\n" << run.output;
            EXPECT_EQ(line.find(": 40 of 40 land"), std::string::npos) << c.name << "\n" << line;
            EXPECT_NE(line.find(" hit spikes"), std::string::npos) << "the short jumps fall in the pit\n" << line;
            EXPECT_EQ(run.lines()[3].rfind("worst leg: " + leg, 0), 0u) << run.output;
        }
        // Unmoved, the route lands where it lands.
        const auto still = runFieldcheck("noise --route route.txt --shift 0 --tries 3");
        EXPECT_EQ(still.status, 0) << c.name << "\n" << still.output;
    }
}

// The same figures whatever the number of worker processes, and from the
// same seed every time; another seed draws other moves.
TEST(FieldcheckNoise, WorkersShareTheLegsWithoutChangingTheFigures)
{
    ScratchDir dir;
    writeTestResources(crlf(kLedge));
    // Two hops along the start floor, then the jump to the ledge.
    std::vector<Keys> keys = walkAndJump(edgeFrame() - 2);
    for (const int hop : {55, 100})
        keys[std::size_t(hop)] = Keys(keys[std::size_t(hop)] | fieldcheck::KeyJump);
    writeRecording("route.txt", keys);
    const auto one = runFieldcheck("noise --route route.txt --tries 25 --workers 1");
    ASSERT_EQ(one.lines().size(), 7u) << one.output;
    EXPECT_EQ(one.lines()[2].find(": 25 of 25 land"), std::string::npos) << "the ledge should miss some tries\n"
                                                                        << one.output;
    for (const char* other : {"--workers 3", "--workers 2", "--workers 1"})
        EXPECT_EQ(runFieldcheck(std::string("noise --route route.txt --tries 25 ") + other).output, one.output)
            << other;
    EXPECT_NE(runFieldcheck("noise --route route.txt --tries 25 --seed 2").output, one.output);
}

TEST(FieldcheckNoise, RefusesWhatItCannotRun)
{
    ScratchDir dir;
    writeTestResources(crlf(kWideFloor));
    writeRecording("route.txt", walkAndJump(100));
    struct Case {
        const char* arguments;
        const char* line;
    };
    const Case cases[] = {
        {"noise", "fieldcheck noise: --route ROUTE is needed"},
        {"noise --route route.txt --shift -1", "fieldcheck: bad value for --shift: '-1'"},
        {"noise --route route.txt --tries 0", "fieldcheck: bad value for --tries: '0'"},
        {"noise --route missing.txt", "missing.txt: No such file or directory"},
        {"noise --route route.txt --verbose", "fieldcheck noise: unknown option --verbose"},
    };
    for (const Case& c : cases) {
        const auto run = runFieldcheck(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(run.hasLine(c.line)) << c.arguments << "\n" << run.output;
    }
}

// The body's vertical speed and floor probe after each frame, as the game
// gives them: standing is 0 on a floor every frame, a jump rises from -3.8 by
// 0.2 a frame and passes 0 at its top, a fall gains 0.2 a frame.
struct Speeds {
    std::vector<fieldcheck::RouteFrame> frames;
    Speeds& still(int n) { return add(n, 0.0f, 0.0f, true); }
    Speeds& top() { return add(1, 0.0f, 0.0f, false); }
    Speeds& rise(int n) { return add(n, -3.8f, 0.2f, false); }
    Speeds& fall(int n) { return add(n, 0.2f, 0.2f, false); }
    Speeds& add(int n, float from, float step, bool onFloor)
    {
        for (int i = 0; i < n; ++i) {
            frames.emplace_back();
            frames.back().vy = from + step * float(i);
            frames.back().onFloor = onFloor;
        }
        return *this;
    }
};

TEST(FieldcheckNoise, LegsRunFromTheLastStandToTheNextAfterEightFramesInTheAir)
{
    struct Case {
        const char* name;
        Speeds speeds;
        std::vector<std::pair<int, int>> legs;  // first and last frame of each
    };
    const Case cases[] = {
        // The top of the rise passes through 0 and falls on: no standing.
        {"a jump", Speeds().still(5).rise(19).top().fall(19).still(5), {{4, 44}}},
        // Landing and jumping again at once: the landing frame stands.
        {"two jumps in a row", Speeds().still(5).rise(19).top().fall(19).still(1).rise(19).top().fall(19).still(3),
         {{4, 44}, {44, 84}}},
        {"a bump on a ceiling", Speeds().still(5).rise(9).top().fall(3).still(3), {{4, 18}}},
        // Walking off an edge: the last frame on it still stands.
        {"a short step down stays in the leg", Speeds().still(5).fall(4).still(3).fall(10).still(3), {{4, 22}}},
        {"too short a fall alone", Speeds().still(5).fall(5).still(5), {}},
        {"no landing before the end", Speeds().still(5).rise(19).top().fall(30), {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const fieldcheck::Leg& leg : fieldcheck::cutLegs(c.speeds.frames))
            got.emplace_back(leg.first, leg.last);
        EXPECT_EQ(got, c.legs) << c.name;
    }
}

// Runs of one key in a recording: first and last frame of each.
std::vector<std::pair<int, int>> runsOf(const std::vector<Keys>& keys, Keys key)
{
    std::vector<std::pair<int, int>> runs;
    for (int t = 0; t < int(keys.size()); ++t)
        if (keys[std::size_t(t)] & key) {
            if (runs.empty() || runs.back().second != t - 1)
                runs.emplace_back(t, t);
            runs.back().second = t;
        }
    return runs;
}

// Over many draws: a moved press keeps at least a frame, stays apart from its
// neighbours of the same key, moves each end by at most K and reaches every
// shift from -K to K where it has room; kept presses, presses that start
// before the leg and Down stay as they are.
TEST(FieldcheckNoise, MovedPressesKeepTheirShapeAndTheirNeighbours)
{
    using fieldcheck::KeyDown;
    using fieldcheck::KeyJump;
    using fieldcheck::KeyLeft;
    using fieldcheck::KeyRight;
    std::vector<Keys> frames(60, 0);
    auto hold = [&](Keys key, int first, int last) {
        for (int t = first; t <= last; ++t)
            frames[std::size_t(t)] = Keys(frames[std::size_t(t)] | key);
    };
    hold(KeyJump, 10, 10);  // moved, two free frames before the next
    hold(KeyJump, 13, 14);  // moved
    hold(KeyDown, 28, 31);
    hold(KeyJump, 30, 30);  // a drop: kept
    hold(KeyJump, 33, 33);  // closes a message: kept
    hold(KeyJump, 36, 38);  // moved, alone after it
    hold(KeyLeft, 5, 20);   // starts before the leg: kept
    hold(KeyRight, 9, 9);   // moved
    hold(KeyRight, 11, 25); // moved
    std::vector<bool> closes(frames.size(), false);
    closes[33] = true;
    const std::vector<fieldcheck::Press> presses = fieldcheck::findPresses(frames, closes);
    const std::vector<std::size_t> moved = fieldcheck::movedPresses(presses, 8, 40);
    ASSERT_EQ(moved.size(), 5u);

    constexpr int K = 3;
    std::set<int> lastJumpStarts, lastJumpEnds;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        fieldcheck::NoiseRandom random(seed);
        std::vector<Keys> keys = frames;
        fieldcheck::shiftPresses(keys, presses, moved, K, random);
        EXPECT_EQ(runsOf(keys, KeyDown), runsOf(frames, KeyDown));
        EXPECT_EQ(runsOf(keys, KeyLeft), runsOf(frames, KeyLeft));
        for (const Keys key : {Keys(KeyJump), Keys(KeyRight)}) {
            const auto before = runsOf(frames, key), after = runsOf(keys, key);
            ASSERT_EQ(after.size(), before.size()) << "seed " << seed << ": presses merged or lost";
            for (std::size_t i = 0; i < before.size(); ++i) {
                EXPECT_LE(std::abs(after[i].first - before[i].first), K) << "seed " << seed;
                EXPECT_LE(std::abs(after[i].second - before[i].second), K) << "seed " << seed;
            }
        }
        const auto jumps = runsOf(keys, KeyJump);
        EXPECT_EQ(jumps[2], std::make_pair(30, 30)) << "the drop moved, seed " << seed;
        EXPECT_EQ(jumps[3], std::make_pair(33, 33)) << "the message press moved, seed " << seed;
        lastJumpStarts.insert(jumps[4].first);
        lastJumpEnds.insert(jumps[4].second);
    }
    EXPECT_EQ(lastJumpStarts, (std::set<int>{35, 36, 37, 38, 39}));  // one free frame after 33
    EXPECT_EQ(lastJumpEnds, (std::set<int>{35, 36, 37, 38, 39, 40, 41}));
}

}  // namespace
