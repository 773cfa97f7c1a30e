#include "tools/fieldcheck/route_search.h"

#include "dir_ovir/flow/scene.h"
#include "dir_ovir/player/player_tuning.h"
#include "dir_ovir/world/field.h"
#include "tools/fieldcheck/map_text.h"
#include "tools/fieldcheck/press_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <queue>
#include <unordered_set>

namespace fieldcheck {

namespace {

using Tiles = std::array<std::int32_t, kFieldSize * kFieldSize>;

constexpr int kFar = 1 << 29;
constexpr int kCells = kFieldSize * kFieldSize;
// A drop holds its keys long enough to clear a platform (seven frames).
constexpr int kDropFrames = 8;
// Greed of the search: how much the estimate to the goal outweighs the frames
// spent so far. Above 1 the route is not the shortest, but it is found fast.
constexpr double kGreed = 2.5;
// What a spike hit counts for in the search, in frames: a route may take a
// hit where it must, but goes round or over spikes where it can.
constexpr int kHitCost = 300;
// What a jump from the ground counts for, in frames: the route walks where
// walking will do, and leaves out hops that gain nothing.
constexpr int kGroundJumpCost = 12;
// What a jump in mid-air counts for, in frames: a climb a single jump makes
// is made with one, as a person would, and not with a finely timed pair.
constexpr int kAirJumpCost = 24;
// What a jump counts for, in frames, that misses its landing when pressed a
// frame or two earlier or later: the route takes jumps a person can time.
constexpr int kShakyJumpCost = 200;
// Frames a jump is followed to its landing when its timing is tried.
constexpr int kJumpFollow = 120;
// Frames after a taken item before its message can be closed.
constexpr int kMessageLock = tuning::kMessageLockFrames;

struct Cell {
    int x, y;
};

// A cheap estimate of the frames from a body to the nearest goal cell: a
// shortest path over (cell, rise left) where the rise left is how many cells
// the body can still climb before it must stand again. Standing gives a full
// jump's rise (two cells, two more per jump item held, which may be spent in
// mid-air); walking or drifting sideways costs 8 frames a cell, climbing 8,
// falling 4. It knows nothing of speed, so it is optimistic about gaps; it
// does know that a ledge three cells up needs a step or a second jump.
class Estimate {
public:
    Estimate(const Field& field, const std::vector<Cell>& goals, int extraJumps,
             const std::vector<Cell>& avoid = {})
        : field_(field),
          avoid_(std::size_t(kCells), false),
          rise_(std::min(kMostRise, 2 + 2 * std::max(0, extraJumps))),
          airRise_(std::min(kMostRise, 2 * std::max(0, extraJumps))),
          cost_(std::size_t(kCells) * (kMostRise + 1), kFar)
    {
        for (const Cell& a : avoid)
            avoid_[std::size_t(a.y) * kFieldSize + std::size_t(a.x)] = true;
        // Backwards from the goals: a state's cost is settled from the states
        // it leads to.
        using Entry = std::pair<int, int>;  // cost, state
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        for (const Cell& g : goals)
            for (int u = 0; u <= rise_; ++u) {
                cost_[state(g.x, g.y, u)] = 0;
                open.push({0, state(g.x, g.y, u)});
            }
        while (!open.empty()) {
            const auto [cost, at] = open.top();
            open.pop();
            if (cost != cost_[std::size_t(at)])
                continue;
            const int u = at / kCells, cell = at % kCells;
            const int x = cell % kFieldSize, y = cell / kFieldSize;
            // Every state n one cell away whose move leads into (x, y, u).
            const int dx[] = {-1, 1, 0, 0};
            const int dy[] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k], ny = y + dy[k];
                if (!open_(nx, ny))
                    continue;
                for (int nu = 0; nu <= rise_; ++nu) {
                    int step = 0;
                    if (!leads(nx, ny, nu, x, y, u, step))
                        continue;
                    const std::size_t n = state(nx, ny, nu);
                    if (cost + step < cost_[n]) {
                        cost_[n] = cost + step;
                        open.push({cost + step, int(n)});
                    }
                }
            }
        }
    }

    // Frames from a body at (x, y) (its top-left corner) to a goal.
    double at(const GameSnapshot& s, bool onGround) const
    {
        int u = rise_;
        if (!onGround) {
            const double vy = s.player.velocity.y;
            const double rise = vy < 0 ? (vy * vy / 0.4) / 16.0 : 0.0;
            const int airJumpsLeft = std::max(0, rise_ / 2 - 1 - std::max(0, s.player.airJumps));
            u = std::clamp(int(rise) + 2 * airJumpsLeft, 0, rise_);
        }
        const float cx = s.player.position.x + 8.0f, cy = s.player.position.y + 8.0f;
        const int tx = int(std::floor(cx / 16.0f)), ty = int(std::floor(cy / 16.0f));
        double best = kFar;
        for (int j = -1; j <= 1; ++j)
            for (int i = -1; i <= 1; ++i) {
                const int X = tx + i, Y = ty + j;
                if (!open_(X, Y))
                    continue;
                const int c = cost_[state(X, Y, u)];
                if (c >= kFar)
                    continue;
                const double d = c + (std::fabs(cx - (X * 16 + 8)) + std::fabs(cy - (Y * 16 + 8))) / 2.0;
                best = std::min(best, d);
            }
        return best;
    }

private:
    static constexpr int kMostRise = 8;

    static std::size_t state(int x, int y, int u)
    {
        return std::size_t(u) * kCells + std::size_t(y) * kFieldSize + std::size_t(x);
    }
    bool open_(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < kFieldSize && y < kFieldSize && !field_.isSolid(x, y) &&
               !avoid_[std::size_t(y) * kFieldSize + std::size_t(x)];
    }
    bool standing(int x, int y) const { return field_.isFloor(x, y + 1); }
    // The rise a body has in a cell after arriving with u left.
    int riseIn(int x, int y, int u) const { return standing(x, y) ? rise_ : u; }

    // Whether the move from (x, y, u) to the neighbour (tx, ty) arrives with
    // tu left, and its frames.
    bool leads(int x, int y, int u, int tx, int ty, int tu, int& step) const
    {
        const int have = riseIn(x, y, u);
        int left;
        if (ty < y) {  // climbing
            if (have < 1)
                return false;
            left = have - 1;
            step = 8;
        } else if (ty > y) {  // falling: only mid-air jumps are left
            left = std::min(have, airRise_);
            step = 4;
        } else {
            left = have;
            step = 8;
        }
        return riseIn(tx, ty, left) == tu;
    }

    const Field& field_;
    std::vector<bool> avoid_;  // items the body must not touch
    const int rise_;
    const int airRise_;
    std::vector<int> cost_;
};

// One macro-action: a direction key (or none) held, with a jump press in its
// first frame, or jump + down held throughout to drop through a platform.
struct Action {
    Keys direction = 0;
    bool jump = false;
    bool drop = false;
    int frames = 0;

    Keys keys(int frame) const
    {
        Keys k = direction;
        if (drop)
            k |= KeyJump | KeyDown;
        else if (jump && frame == 0)
            k |= KeyJump;
        return k;
    }
};

struct Node {
    GameSnapshot snapshot;
    int parent;
    Action action;
    int used;    // frames of the action actually run (an item cuts it short)
    int cost;    // frames from the start of the search, and the hits taken
};

// How finely the search tells states apart and how long its steps are.
struct Grain {
    int stepFrames;   // frames of a walk or jump step
    float pixels;     // position grid
    float speedSteps; // speed grid: steps per pixel per frame
};
constexpr Grain kCoarse = {4, 2.0f, 4.0f};
// For a place the coarse search explored to the end without reaching the
// item: half the steps, and states told apart twice as finely.
constexpr Grain kFine = {2, 1.0f, 8.0f};

// States closer than the grain are taken for the same: position, speeds, and
// everything else that steers the body.
std::uint64_t stateKey(const GameSnapshot& s, const Grain& grain)
{
    auto clampTo = [](long v, long lo, long hi) { return std::uint64_t(std::clamp(v, lo, hi) - lo); };
    std::uint64_t k = 0;
    k = k << 12 | clampTo(std::lround(std::floor(s.player.position.x / grain.pixels)), -16, 2070);
    k = k << 12 | clampTo(std::lround(std::floor(s.player.position.y / grain.pixels)), -16, 2070);
    k = k << 7 | clampTo(std::lround(s.player.velocity.x * grain.speedSteps), -60, 60);
    k = k << 6 | clampTo(std::lround(s.player.velocity.y * grain.speedSteps / 2.0f), -30, 30);
    k = k << 2 | clampTo(s.player.direction, -1, 1);
    k = k << 3 | clampTo(s.player.airJumps, -1, 6);
    k = k << 1 | std::uint64_t(s.player.state == Damaged);
    k = k << 2 | clampTo(s.player.state == Damaged ? s.player.stateTimer / 16 : 0, 0, 3);
    k = k << 2 | clampTo(s.player.life / 400, 0, 3);
    k = k << 1 | std::uint64_t((s.previousKeys & KeyJump) != 0);
    return k;
}

struct SearchOutcome {
    bool found = false;
    std::vector<Keys> frames;
    float nearestX = 0, nearestY = 0;
    double nearest = kFar;
    double fromStart = kFar;  // the estimate at the start
    long expansions = 0;
    bool exhausted = false;  // every state was explored within the budget
};

class LegSearch {
public:
    LegSearch(GameSession& session, const Tiles& base) : s_(session), base_(base) {}

    // How much the estimate outweighs the frames spent (kGreed unless set).
    void setGreed(double greed) { greed_ = greed; }

    // Searches until an item it may take is taken or, with standInGoal,
    // until the body stands in a goal cell.
    SearchOutcome run(const std::vector<Cell>& goals, const std::vector<Cell>& avoid,
                      const std::function<bool(std::int32_t)>& mayTake, long budget,
                      const Grain& grain = kCoarse, bool standInGoal = false)
    {
        const Estimate estimate(s_.field(), goals, s_.data().extraJumps, avoid);
        SearchOutcome out;
        std::vector<Node> nodes;
        std::unordered_set<std::uint64_t> seen;
        struct Open {
            double f, h;
            long order;
            int node;
            bool operator<(const Open& o) const
            {
                if (f != o.f)
                    return f > o.f;
                if (h != o.h)
                    return h > o.h;
                return order > o.order;
            }
        };
        std::priority_queue<Open> open;
        long order = 0;

        const GameSnapshot start = s_.save();
        nodes.push_back({start, -1, {}, 0, 0});
        seen.insert(stateKey(start, grain));
        const double h0 = estimate.at(start, s_.player().onGround());
        open.push({greed_ * h0, h0, order++, 0});
        out.nearest = h0;
        out.fromStart = h0;
        out.nearestX = start.player.position.x;
        out.nearestY = start.player.position.y;

        while (!open.empty() && out.expansions < budget) {
            const int at = open.top().node;
            open.pop();
            const GameSnapshot here = nodes[std::size_t(at)].snapshot;
            const int cost = nodes[std::size_t(at)].cost;

            s_.restore(here);
            Player& p = s_.player();
            const bool ground = p.onGround();
            const bool canJump = !(here.previousKeys & KeyJump) &&
                                 (ground || s_.data().extraJumps > p.airJumps);
            const bool canDrop = p.canDropThrough();

            std::vector<Action> actions;
            std::vector<Keys> directions = {0};
            if (here.player.direction != -1)
                directions.push_back(KeyLeft);
            if (here.player.direction != +1)
                directions.push_back(KeyRight);
            for (const Keys d : directions) {
                actions.push_back({d, false, false, grain.stepFrames});
                if (canJump)
                    actions.push_back({d, true, false, grain.stepFrames});
                if (canDrop)
                    actions.push_back({d, false, true, kDropFrames});
            }

            for (const Action& action : actions) {
                s_.restore(here);
                int used = 0;
                while (used < action.frames) {
                    s_.frame(action.keys(used));
                    ++used;
                    if (p.state == ItemGet || p.state == Dead)
                        break;
                }
                ++out.expansions;
                if (p.state == ItemGet) {
                    const std::int32_t code = p.lastItem;
                    putBackItems();
                    if (mayTake(code)) {
                        out.found = true;
                        collectFrames(nodes, at, action, used, out.frames);
                        return out;
                    }
                    continue;
                }
                if (p.state == Dead)
                    continue;
                if (standInGoal && p.onGround())
                    for (const Cell& g : goals)
                        if (p.tileX() == g.x && p.tileY() == g.y) {
                            out.found = true;
                            collectFrames(nodes, at, action, used, out.frames);
                            return out;
                        }
                const GameSnapshot child = s_.save();
                if (!seen.insert(stateKey(child, grain)).second)
                    continue;
                const double h = estimate.at(child, p.onGround());
                if (h < out.nearest) {
                    out.nearest = h;
                    out.nearestX = child.player.position.x;
                    out.nearestY = child.player.position.y;
                }
                const bool hit = child.player.life < here.player.life - used;  // healing adds 1 a frame
                const bool airJump = action.jump && !ground;
                int childCost = cost + used + (hit ? kHitCost : 0) +
                                (action.jump ? (airJump ? kAirJumpCost : kGroundJumpCost) : 0);
                if (action.jump && !steady(nodes, at, action)) {
                    childCost += kShakyJumpCost;
                    s_.restore(child);
                }
                nodes.push_back({child, at, action, used, childCost});
                open.push({childCost + greed_ * h, h, order++, int(nodes.size() - 1)});
            }
        }
        out.exhausted = open.empty();
        return out;
    }

private:
    // Where a body in the air comes to stand, holding a direction: its cell,
    // or x = -1 when it is hurt, dies or does not land in time. A taken item
    // counts as a landing where it is taken.
    struct Landing {
        int x = -1, y = -1;
    };
    Landing fly(Keys direction)
    {
        Player& p = s_.player();
        bool left = false;
        for (int f = 0; f < kJumpFollow; ++f) {
            if (p.state == Dead || p.state == Damaged)
                return {};
            if (p.state == ItemGet) {
                putBackItems();
                return {p.tileX(), p.tileY()};
            }
            const bool stands = p.onGround() && p.velocity.y == 0.0f;
            if (stands && left)
                return {p.tileX(), p.tileY()};
            left = left || !stands;
            s_.frame(direction);
        }
        return {};
    }

    // Whether the body still plays; an item it took is put back.
    bool playing()
    {
        if (s_.player().state == ItemGet)
            putBackItems();
        return s_.player().state == Playing;
    }

    // Whether the jump of `action` from node `at` still lands where it does
    // when pressed up to two frames earlier or later, its direction held.
    bool steady(const std::vector<Node>& nodes, int at, const Action& action)
    {
        constexpr int kSlack = 3;
        const Node& node = nodes[std::size_t(at)];
        if (node.snapshot.player.state != Playing)
            return true;
        const Keys d = action.direction;
        s_.restore(node.snapshot);
        s_.frame(Keys(d | KeyJump));
        const Landing here = fly(d);
        if (here.x < 0)
            return false;
        auto near = [&](const Landing& l) { return l.y == here.y && std::abs(l.x - here.x) <= 2; };
        for (int late = 1; late <= kSlack; ++late) {
            s_.restore(node.snapshot);
            for (int f = 0; f < late; ++f)
                s_.frame(d);
            if (!playing())
                return false;
            s_.frame(Keys(d | KeyJump));
            if (!near(fly(d)))
                return false;
        }
        // Earlier: pressed inside the action that led here.
        if (node.parent < 0 || node.used < kSlack)
            return true;
        const Node& parent = nodes[std::size_t(node.parent)];
        for (int early = 1; early <= kSlack; ++early) {
            s_.restore(parent.snapshot);
            for (int f = 0; f < node.used - early; ++f)
                s_.frame(node.action.keys(f));
            if (!playing() || (s_.previousKeys() & KeyJump))
                return false;
            const Keys runUp = Keys(node.action.keys(node.used - early) & ~(KeyJump | KeyDown));
            s_.frame(Keys(runUp | KeyJump));
            for (int f = 1; f < early; ++f)
                s_.frame(runUp);
            if (!near(fly(d)))
                return false;
        }
        return true;
    }

    // A taken item was cleared from the map; put it back for the other branches.
    void putBackItems()
    {
        Player& p = s_.player();
        for (int y = p.tileY() - 1; y <= p.tileY() + 2; ++y)
            for (int x = p.tileX() - 1; x <= p.tileX() + 2; ++x)
                if (x >= 0 && y >= 0 && x < kFieldSize && y < kFieldSize) {
                    const std::size_t i = std::size_t(y) * kFieldSize + std::size_t(x);
                    s_.field().tiles[i] = base_[i];
                }
    }

    static void collectFrames(const std::vector<Node>& nodes, int at, const Action& last, int used,
                              std::vector<Keys>& frames)
    {
        std::vector<Keys> reversed;
        for (int f = used - 1; f >= 0; --f)
            reversed.push_back(last.keys(f));
        for (int n = at; n > 0; n = nodes[std::size_t(n)].parent) {
            const Node& node = nodes[std::size_t(n)];
            for (int f = node.used - 1; f >= 0; --f)
                reversed.push_back(node.action.keys(f));
        }
        frames.assign(reversed.rbegin(), reversed.rend());
    }

    GameSession& s_;
    const Tiles& base_;
    double greed_ = kGreed;
};

// Replays a leg from its start; true when it ends in taking an item the leg
// may take, with no more spike hits than `hits` (or -1 to count them). The
// frames are cut after the taking; a leg that ends a few frames short of the
// item walks on with its last keys.
bool legTakes(GameSession& session, const GameSnapshot& start, const Tiles& base, std::vector<Keys>& frames,
              const std::function<bool(std::int32_t)>& mayTake, int& hits)
{
    constexpr int kWalkOn = 30;
    session.restore(start);
    session.field().tiles = base;
    Player& p = session.player();
    int taken = 0;
    const Keys walkOn = frames.empty() ? Keys(0) : Keys(frames.back() & ~(KeyJump | KeyDown));
    for (std::size_t t = 0; t < frames.size() + kWalkOn; ++t) {
        const PlayerState before = p.state;
        const Keys keys = t < frames.size() ? frames[t] : walkOn;
        session.frame(keys);
        if (before != Damaged && p.state == Damaged)
            ++taken;
        if (p.state == Dead)
            break;
        if (p.state == ItemGet) {
            if (!mayTake(p.lastItem) || (hits >= 0 && taken > hits))
                break;
            frames.resize(t + 1, walkOn);
            hits = taken;
            session.restore(start);
            session.field().tiles = base;
            return true;
        }
    }
    session.restore(start);
    session.field().tiles = base;
    return false;
}

// The window of the press at frame k of a leg (a window of 0: no jump press).
PressWindow legPressWindow(GameSession& session, const GameSnapshot& start, const Tiles& base,
                           const std::vector<Keys>& frames, int k)
{
    const int from = std::max(0, k - kPressReach);
    session.restore(start);
    session.field().tiles = base;
    for (int t = 0; t < from; ++t)
        session.frame(frames[std::size_t(t)]);
    PressProbe probe(session, frames, from, k);
    PressWindow w;
    if (probe.isJumpPress())
        w = probe.measure();
    else
        w.early = w.late = -1;
    return w;
}

// Moves each jump press of a leg, in turn, to where it has most room either
// side and the leg still takes its item: a route a person can follow. A press
// moves with all that follows it (a longer or shorter run-up) or alone; when
// the rest of the leg no longer fits the new landing, `replan` searches the
// rest afresh from where the body stands after the moved jump.
void widenPresses(GameSession& session, const GameSnapshot& start, const Tiles& base, std::vector<Keys>& frames,
                  const std::function<bool(std::int32_t)>& mayTake,
                  const std::function<bool(std::vector<Keys>&)>& replan, bool verbose, std::size_t offset)
{
    constexpr int kMostShift = 6;
    constexpr int kMostReplans = 4;  // for each press
    constexpr int kLandingGap = 3;   // frames between a landing and the next press
    constexpr int kMostDrops = 6;    // tight presses tried without, for each leg
    const int wanted = (kPressWindowNeeded - 1) / 2 + 1;  // a frame to spare
    int hits = -1;
    if (!legTakes(session, start, base, frames, mayTake, hits))
        return;
    int drops = 0;
    auto isPress = [](const std::vector<Keys>& f, int k) {
        return k >= 0 && k < int(f.size()) && (f[std::size_t(k)] & KeyJump) && !(f[std::size_t(k)] & KeyDown) &&
               (k == 0 || !(f[std::size_t(k) - 1] & KeyJump));
    };
    auto room = [](const PressWindow& w) { return std::min(w.early, w.late); };
    for (int k = 0; k < int(frames.size()); ++k) {
        if (!isPress(frames, k))
            continue;
        // A press right after the landing before it would, if that jump came
        // a frame later, come in mid-air: a second jump. Give it a few frames.
        {
            const int from = std::max(0, k - 1 - kPressReach * 8);
            int previous = -1;
            for (int j = k - 1; j >= from && previous < 0; --j)
                if (isPress(frames, j))
                    previous = j;
            if (previous >= 0) {
                session.restore(start);
                session.field().tiles = base;
                const int probeFrom = std::max(0, previous - kPressReach);
                for (int t = 0; t < probeFrom; ++t)
                    session.frame(frames[std::size_t(t)]);
                PressProbe probe(session, frames, probeFrom, previous);
                const int gap = probe.isJumpPress() ? k - probe.landingFrame() : kPressReach;
                if (gap >= 0 && gap <= kLandingGap) {
                    std::vector<Keys> moved = frames;
                    moved.insert(moved.begin() + k, std::size_t(kLandingGap + 1 - gap),
                                 Keys(frames[std::size_t(k)] & ~KeyJump));
                    int legHits = hits;
                    if (legTakes(session, start, base, moved, mayTake, legHits)) {
                        frames = std::move(moved);
                        k += kLandingGap + 1 - gap;
                    }
                }
            }
        }
        const PressWindow here = legPressWindow(session, start, base, frames, k);
        if (here.early < 0 || room(here) >= wanted)
            continue;
        // A tight press the leg does without (a hop along a flat floor, one
        // the search tried on its way) goes; the leg walks on instead.
        if (drops < kMostDrops) {
            std::vector<Keys> without = frames;
            for (int t = k; t < int(without.size()) && (without[std::size_t(t)] & KeyJump); ++t)
                without[std::size_t(t)] = Keys(without[std::size_t(t)] & ~KeyJump);
            int legHits = hits;
            bool takes = legTakes(session, start, base, without, mayTake, legHits);
            // A hop that comes down on the row it left: walk to where it lands
            // and go on from there with the rest as it was.
            if (!takes) {
                session.restore(start);
                session.field().tiles = base;
                const int probeFrom = std::max(0, k - kPressReach);
                for (int t = 0; t < probeFrom; ++t)
                    session.frame(frames[std::size_t(t)]);
                PressProbe probe(session, frames, probeFrom, k);
                const int land = probe.isJumpPress() ? probe.landingFrame() : -1;
                if (land > k) {
                    session.restore(start);
                    session.field().tiles = base;
                    Player& p = session.player();
                    for (int t = 0; t <= land; ++t)
                        session.frame(frames[std::size_t(t)]);
                    const float landX = p.position.x;
                    const int landRow = p.tileY();
                    session.restore(start);
                    session.field().tiles = base;
                    for (int t = 0; t < k; ++t)
                        session.frame(frames[std::size_t(t)]);
                    const int row = p.tileY();
                    const Keys walk = Keys(frames[std::size_t(k)] & ~(KeyJump | KeyDown));
                    int bestN = -1;
                    float bestD = 24.0f;
                    for (int n = 1; row == landRow && n <= 2 * (land - k) + 30 && p.state == Playing; ++n) {
                        session.frame(walk);
                        if (p.tileY() != row || !p.onGround())
                            break;
                        const float d = std::fabs(p.position.x - landX);
                        if (d < bestD) {
                            bestD = d;
                            bestN = n;
                        }
                    }
                    for (int n = bestN; bestN > 0 && !takes && n <= bestN + 1; ++n) {
                        std::vector<Keys> walked(frames.begin(), frames.begin() + k);
                        walked.insert(walked.end(), std::size_t(n), walk);
                        walked.insert(walked.end(), frames.begin() + land + 1, frames.end());
                        legHits = hits;
                        if (legTakes(session, start, base, walked, mayTake, legHits)) {
                            takes = true;
                            without = std::move(walked);
                        }
                    }
                    // The rest no longer fits the walk: search it afresh from there.
                    if (bestN > 0 && !takes) {
                        std::vector<Keys> walked(frames.begin(), frames.begin() + k);
                        walked.insert(walked.end(), std::size_t(bestN), walk);
                        session.restore(start);
                        session.field().tiles = base;
                        for (const Keys keys : walked)
                            session.frame(keys);
                        std::vector<Keys> rest;
                        if (p.state == Playing && replan(rest)) {
                            walked.insert(walked.end(), rest.begin(), rest.end());
                            legHits = hits;
                            if (legTakes(session, start, base, walked, mayTake, legHits)) {
                                takes = true;
                                without = std::move(walked);
                            }
                        }
                    }
                }
            }
            ++drops;
            if (takes) {
                frames = std::move(without);
                --k;  // what now comes at k is looked at afresh
                continue;
            }
        }
        int replans = 0;
        // The leg with the press moved, replanned after its landing where
        // the old rest no longer takes the item; empty when neither works.
        auto fit = [&](std::vector<Keys> moved, int at) -> std::vector<Keys> {
            int legHits = hits;
            if (legTakes(session, start, base, moved, mayTake, legHits))
                return moved;
            if (replans++ >= kMostReplans)
                return {};
            session.restore(start);
            session.field().tiles = base;
            Player& p = session.player();
            int t = 0;
            for (; t <= at; ++t)
                session.frame(moved[std::size_t(t)]);
            bool left = false;
            for (; t < int(moved.size()); ++t) {
                if (p.state != Playing)
                    return {};
                const bool stands = p.onGround() && p.velocity.y == 0.0f;
                if (stands && left)
                    break;
                left = left || !stands;
                session.frame(moved[std::size_t(t)]);
            }
            std::vector<Keys> rest;
            if (t >= int(moved.size()) || !replan(rest))
                return {};
            moved.resize(std::size_t(t));
            moved.insert(moved.end(), rest.begin(), rest.end());
            legHits = hits;
            return legTakes(session, start, base, moved, mayTake, legHits) ? moved : std::vector<Keys>{};
        };
        // Shifts by the room the press alone would have there, most first.
        std::vector<int> shifts;
        for (int c = -kMostShift; c <= kMostShift; ++c)
            if (c != 0 && std::min(here.early + c, here.late - c) > room(here))
                shifts.push_back(c);
        std::stable_sort(shifts.begin(), shifts.end(), [&](int x, int y) {
            return std::min(here.early + x, here.late - x) > std::min(here.early + y, here.late - y);
        });
        std::vector<Keys> best;
        int bestRoom = room(here), bestAt = k;
        for (const int c : shifts) {
            if (bestRoom >= wanted)
                break;
            const Keys runUp = Keys(frames[std::size_t(k)] & ~KeyJump);
            for (int alone = 0; alone < 2 && bestRoom < wanted; ++alone) {
                std::vector<Keys> moved = frames;
                const int at = k + c;
                if (alone) {
                    if (at < 1 || at + 1 >= int(frames.size()))
                        continue;
                    bool clear = true;
                    for (int t = std::min(k, at) - 1; clear && t <= std::max(k, at) + 1; ++t)
                        clear = t == k || !(frames[std::size_t(t)] & KeyJump);
                    if (!clear)
                        continue;
                    moved[std::size_t(k)] = Keys(moved[std::size_t(k)] & ~KeyJump);
                    moved[std::size_t(at)] = Keys(moved[std::size_t(at)] | KeyJump);
                } else if (c > 0) {
                    moved.insert(moved.begin() + k, std::size_t(c), runUp);
                } else {
                    bool same = at >= 1;
                    for (int t = at; same && t < k; ++t)
                        same = frames[std::size_t(t)] == runUp;
                    if (!same)
                        continue;
                    moved.erase(moved.begin() + at, moved.begin() + k);
                }
                moved = fit(std::move(moved), at);
                if (moved.empty())
                    continue;
                const PressWindow w = legPressWindow(session, start, base, moved, at);
                if (room(w) > bestRoom) {
                    bestRoom = room(w);
                    bestAt = at;
                    best = std::move(moved);
                }
            }
        }
        if (!best.empty()) {
            frames = std::move(best);
            k = bestAt;
        }
        if (verbose && bestRoom < (kPressWindowNeeded - 1) / 2)
            std::fprintf(stderr, "fieldcheck: the press at frame %zu has %d frame%s of room either way (%d earlier, %d later before moving)\n",
                         offset + std::size_t(k), bestRoom, bestRoom == 1 ? "" : "s", here.early, here.late);
    }
    session.restore(start);
    session.field().tiles = base;
}

struct ItemCell {
    std::int32_t code;
    int x, y;
    bool taken = false;
    int failedAtCount = -1;  // items held when a search for it last failed
    bool searched = false;
    float nearestX = 0, nearestY = 0;
};

}  // namespace

std::vector<Keys> endingFrames()
{
    std::vector<Keys> frames(10, Keys(0));
    frames.push_back(KeyJump);
    frames.insert(frames.end(), 10, Keys(0));
    return frames;
}

RouteResult findRoute(GameSession& session, const RouteOptions& options)
{
    RouteResult result;
    Player& player = session.player();
    Field& field = session.field();
    auto commit = [&](Keys keys) {
        session.frame(keys);
        result.frames.push_back(keys);
    };
    while (player.state == Ready)
        commit(0);

    std::vector<ItemCell> items;
    for (int y = 0; y < kFieldSize; ++y)
        for (int x = 0; x < kFieldSize; ++x) {
            const std::int32_t code = field.getTile(x, y);
            if (code >= kItemCodeFirst && code <= kItemCodeLast)
                items.push_back({code, x, y});
        }
    auto rank = [&](std::int32_t code) {
        const std::size_t at = options.order.find(tileLetter(code));
        return at == std::string::npos ? options.order.size() : at;
    };

    while (!result.ending) {
        if (result.expansions >= options.totalBudget) {
            result.stopped = true;
            break;
        }
        const int held = session.data().itemCount();
        int keysHeld = 0;
        for (const std::int32_t k : PlayerData::keyItems)
            keysHeld += session.data().items[std::size_t(k)];

        // What to look for now: items not failed since the last item taken,
        // the hidden item only once unlocked, and the third key item (or the
        // one kept for last) only when nothing else is left to try. Until then the third key item is
        // held back: touching it would end the game, so it is a wall.
        std::vector<ItemCell*> candidates;
        ItemCell* finalKey = nullptr;
        for (ItemCell& item : items) {
            if (item.taken)
                continue;
            if (PlayerData::isKeyItem(item.code) && (keysHeld == 2 || item.code == options.lastKey)) {
                finalKey = &item;
                continue;
            }
            if (item.failedAtCount >= held)
                continue;
            if (item.code == HiddenItem && held < kHiddenItemUnlockCount)
                continue;
            candidates.push_back(&item);
        }
        ItemCell* heldBack = nullptr;
        if (candidates.empty() && finalKey && finalKey->failedAtCount < held)
            candidates.push_back(finalKey);
        else
            heldBack = finalKey;
        if (candidates.empty())
            break;

        // Any item taken on the way is progress, but the one held back and,
        // while the order hint's next item is still to be reached, the items
        // the hint names after it.
        std::vector<const ItemCell*> kept;
        if (heldBack)
            kept.push_back(heldBack);
        ItemCell* next = nullptr;
        for (ItemCell* c : candidates)
            if (rank(c->code) < options.order.size() && (!next || rank(c->code) < rank(next->code)))
                next = c;
        if (next) {
            for (const ItemCell& item : items)
                if (!item.taken && &item != next && &item != heldBack && rank(item.code) < options.order.size() &&
                    rank(item.code) > rank(next->code))
                    kept.push_back(&item);
            candidates = {next};
        }
        auto mayTake = [&](std::int32_t code) {
            for (const ItemCell* k : kept)
                if (k->code == code)
                    return false;
            return true;
        };
        std::vector<Cell> avoid;
        for (const ItemCell* k : kept)
            avoid.push_back({k->x, k->y});
        const Tiles base = field.tiles;
        const GameSnapshot legStart = session.save();
        LegSearch search(session, base);

        // Without an order to follow, one search for whichever item comes
        // first; when it fails, one search per item, nearest first.
        std::vector<std::pair<double, ItemCell*>> byDistance;
        for (ItemCell* c : candidates) {
            const Estimate e(field, {{c->x, c->y}}, session.data().extraJumps, avoid);
            byDistance.push_back({e.at(legStart, player.onGround()), c});
        }
        std::stable_sort(byDistance.begin(), byDistance.end(), [&](const auto& a, const auto& b) {
            if (rank(a.second->code) != rank(b.second->code))
                return rank(a.second->code) < rank(b.second->code);
            return a.first < b.first;
        });

        SearchOutcome found;
        std::vector<Cell> usedGoals;
        if (!next && candidates.size() > 1) {
            for (const ItemCell* c : candidates)
                usedGoals.push_back({c->x, c->y});
            found = search.run(usedGoals, avoid, mayTake, options.budget);
            result.expansions += found.expansions;
            session.restore(legStart);
        }
        for (std::size_t i = 0; !found.found && i < byDistance.size(); ++i) {
            ItemCell* target = byDistance[i].second;
            usedGoals = {{target->x, target->y}};
            found = search.run(usedGoals, avoid, mayTake, options.budget);
            result.expansions += found.expansions;
            session.restore(legStart);
            if (!found.found && found.exhausted) {
                found = search.run({{target->x, target->y}}, avoid, mayTake, options.budget, kFine);
                result.expansions += found.expansions;
                session.restore(legStart);
            }
            if (!found.found) {
                target->failedAtCount = held;
                target->searched = true;
                target->nearestX = found.nearestX;
                target->nearestY = found.nearestY;
                if (options.verbose)
                    std::fprintf(stderr, "fieldcheck: '%c' not reached from frame %zu (%ld steps; estimate %.0f, nearest %.0f)\n",
                                 tileLetter(target->code), result.frames.size(), found.expansions,
                                 found.fromStart, found.nearest);
            }
        }
        if (!found.found)
            continue;

        auto replan = [&](std::vector<Keys>& rest) {
            const SearchOutcome o = search.run(usedGoals, avoid, mayTake, options.budget / 4);
            result.expansions += o.expansions;
            rest = o.frames;
            return o.found;
        };
        widenPresses(session, legStart, base, found.frames, mayTake, replan, options.verbose, result.frames.size());
        // Presses of the leg with less than two frames of room either way,
        // and the least room of any (as a negative, so that less is better).
        auto tightness = [&](const std::vector<Keys>& frames) {
            int tight = 0, least = kPressReach;
            for (int k = 0; k < int(frames.size()); ++k) {
                if (!(frames[std::size_t(k)] & KeyJump) || (k > 0 && (frames[std::size_t(k) - 1] & KeyJump)))
                    continue;
                const PressWindow w = legPressWindow(session, legStart, base, frames, k);
                if (w.early < 0)
                    continue;
                const int room = std::min(w.early, w.late);
                tight += room < (kPressWindowNeeded - 1) / 2;
                least = std::min(least, room);
            }
            return std::make_pair(tight, -least);
        };
        // A leg left with tight presses is searched again, more and less
        // greedily, each widened the same way, and the one with the fewest
        // tight presses (then the most room at its tightest) taken.
        if (auto best = tightness(found.frames); best.first > 0) {
            const double greeds[] = {1.8, 3.5};
            for (const double greed : greeds) {
                if (best.first == 0)
                    break;
                search.setGreed(greed);
                session.restore(legStart);
                SearchOutcome other = search.run(usedGoals, avoid, mayTake, options.budget);
                result.expansions += other.expansions;
                session.restore(legStart);
                if (other.found) {
                    widenPresses(session, legStart, base, other.frames, mayTake, replan, options.verbose,
                                 result.frames.size());
                    const auto score = tightness(other.frames);
                    if (score < best) {
                        best = score;
                        found = std::move(other);
                    }
                }
                search.setGreed(kGreed);
            }
        }
        session.restore(legStart);
        session.field().tiles = base;
        for (const Keys k : found.frames)
            commit(k);
        if (player.state != ItemGet)
            throw BadInput("fieldcheck: the route did not replay as it was found (the game step is not repeatable)");
        const int takenFrame = int(result.frames.size()) - 1;
        for (ItemCell& item : items)
            if (!item.taken && field.getTile(item.x, item.y) == Empty) {
                item.taken = true;
                result.taken.push_back({item.code, takenFrame, item.x, item.y});
                if (options.verbose)
                    std::fprintf(stderr, "fieldcheck: '%c' taken at frame %d (%ld steps so far)\n",
                                 tileLetter(item.code), takenFrame, result.expansions);
            }
        // Close the message: wait out its lock, then a fresh press.
        while (player.state == ItemGet && player.stateTimer < kMessageLock)
            commit(0);
        commit(KeyJump);
        if (session.game().next == SceneEnding) {
            result.ending = true;
            const std::vector<Keys> tail = endingFrames();
            result.frames.insert(result.frames.end(), tail.begin(), tail.end());
        } else {
            commit(0);  // lets the next frame press jump afresh
        }
    }

    for (const ItemCell& item : items) {
        if (item.taken)
            continue;
        const bool locked = item.code == HiddenItem && session.data().itemCount() < kHiddenItemUnlockCount;
        result.missed.push_back({item.code, item.x, item.y, item.searched ? item.nearestX : NAN,
                                 item.searched ? item.nearestY : NAN, locked});
    }
    return result;
}

RouteResult findBestRoute(const std::string& mapFile, const RouteOptions& options)
{
    std::vector<std::int32_t> lastKeys;
    RouteOptions first = options;
    if (first.lastKey == 0) {
        // The key item the order hint names last is kept for last.
        for (const char c : options.order)
            for (const std::int32_t k : PlayerData::keyItems)
                if (c == tileLetter(k))
                    first.lastKey = k;
    }
    lastKeys.push_back(first.lastKey);
    for (const std::int32_t k : PlayerData::keyItems)
        if (k != first.lastKey)
            lastKeys.push_back(k);

    RouteResult best;
    bool haveBest = false;
    for (const std::int32_t lastKey : lastKeys) {
        RouteOptions attempt = options;
        attempt.lastKey = lastKey;
        attempt.totalBudget = options.totalBudget - (haveBest ? best.expansions : 0);
        if (attempt.totalBudget <= 0)
            break;
        if (options.verbose && haveBest)
            std::fprintf(stderr, "fieldcheck: again, keeping key item '%c' for last\n", tileLetter(lastKey));
        GameSession session(mapFile);
        RouteResult r = findRoute(session, attempt);
        const long spent = best.expansions + r.expansions;
        const bool better = !haveBest || r.ending > best.ending ||
                            (r.ending == best.ending && r.taken.size() > best.taken.size());
        if (better) {
            best = std::move(r);
            haveBest = true;
        }
        best.expansions = spent;
        if (complete(best))
            break;
    }
    return best;
}

std::vector<StandCell> standableCells(const Field& field)
{
    std::vector<StandCell> cells;
    for (int y = 1; y + 1 < kFieldSize; ++y)
        for (int x = 1; x + 1 < kFieldSize; ++x) {
            const std::int32_t here = field.getTile(x, y);
            if (field.isSolid(x, y) || (here >= kItemCodeFirst && here <= kItemCodeLast))
                continue;
            if (field.isFloor(x, y + 1) && field.getTile(x, y + 1) != Spike)
                cells.push_back({x, y});
        }
    return cells;
}

bool reachesCell(GameSession& session, const GameSnapshot& fresh, StandCell from, StandCell to, long budget)
{
    // Items on the way are taken (their messages closed), but never the
    // third key item, which would end the game.
    constexpr int kMostItems = 24;
    session.restore(fresh);
    PlayerMotion& m = session.player().motion();
    m.position = Vec2D(float(from.x * kCellSize), float(from.y * kCellSize));
    m.velocity = Vec2D(0.0f, 0.0f);
    m.state = Playing;
    m.stateTimer = 0;
    m.airJumps = 0;
    const Tiles freshTiles = session.field().tiles;
    Player& p = session.player();
    bool found = false;
    for (int leg = 0; leg < kMostItems && !found; ++leg) {
        int keysHeld = 0;
        for (const std::int32_t k : PlayerData::keyItems)
            keysHeld += session.data().items[std::size_t(k)];
        auto mayTake = [&](std::int32_t code) { return !(PlayerData::isKeyItem(code) && keysHeld >= 2); };
        const GameSnapshot start = session.save();
        const Tiles base = session.field().tiles;
        LegSearch search(session, base);
        const SearchOutcome o = search.run({{to.x, to.y}}, {}, mayTake, budget, kCoarse, true);
        session.restore(start);
        session.field().tiles = base;
        if (!o.found)
            break;
        for (const Keys k : o.frames)
            session.frame(k);
        if (p.state != ItemGet) {
            found = true;
            break;
        }
        while (p.state == ItemGet && p.stateTimer < kMessageLock)
            session.frame(0);
        session.frame(KeyJump);
        session.frame(0);
        if (p.state != Playing)
            break;
    }
    session.restore(fresh);
    session.field().tiles = freshTiles;
    return found;
}

Trace traceRoute(GameSession& session, const std::vector<Keys>& frames)
{
    Trace trace;
    Player& player = session.player();
    Field& field = session.field();
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const std::int32_t before = player.state;
        const int bx = player.tileX(), by = player.tileY();
        std::int32_t near[4][4];
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                near[j][i] = field.getTile(bx - 1 + i, by - 1 + j);
        session.frame(frames[k]);
        trace.centreX.push_back(player.position.x + 8.0f);
        trace.centreY.push_back(player.position.y + 8.0f);
        if (player.state != before && (player.state == Damaged || player.state == Dead))
            trace.hitFrames.push_back(int(k));
        if (before != ItemGet && player.state == ItemGet) {
            ItemTaken t{player.lastItem, int(k), bx, by};
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    if (near[j][i] == player.lastItem && field.getTile(bx - 1 + i, by - 1 + j) == Empty) {
                        t.cellX = bx - 1 + i;
                        t.cellY = by - 1 + j;
                    }
            trace.taken.push_back(t);
        }
        if (session.game().next == SceneEnding) {
            trace.endingFrame = int(k);
            break;
        }
    }
    return trace;
}

}  // namespace fieldcheck
