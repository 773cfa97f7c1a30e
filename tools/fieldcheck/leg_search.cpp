#include "tools/fieldcheck/leg_search.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>
#include <unordered_set>

namespace fieldcheck {

namespace {

constexpr int kCells = kFieldSize * kFieldSize;
// A drop holds its keys long enough to clear a platform (seven frames).
constexpr int kDropFrames = 8;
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
// Frames a jump's press is moved each way when its steadiness is tried.
constexpr int kSlack = 3;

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

}  // namespace

// ---- Estimate

Estimate::Estimate(const Field& field, const std::vector<Cell>& goals, int extraJumps,
                   const std::vector<Cell>& avoid)
    : field_(field),
      avoid_(std::size_t(kCells), false),
      rise_(std::min(kMostRise, 2 + 2 * std::max(0, extraJumps))),
      airRise_(std::min(kMostRise, 2 * std::max(0, extraJumps))),
      cost_(std::size_t(kCells) * (kMostRise + 1), kFar)
{
    for (const Cell& a : avoid)
        avoid_[std::size_t(a.y) * kFieldSize + std::size_t(a.x)] = true;
    settle(goals);
}

// Backwards from the goals: a state's cost is settled from the states it
// leads to.
void Estimate::settle(const std::vector<Cell>& goals)
{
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

double Estimate::at(const GameSnapshot& s, bool onGround) const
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

std::size_t Estimate::state(int x, int y, int u)
{
    return std::size_t(u) * kCells + std::size_t(y) * kFieldSize + std::size_t(x);
}

bool Estimate::open_(int x, int y) const
{
    return x >= 0 && y >= 0 && x < kFieldSize && y < kFieldSize && !field_.isSolid(x, y) &&
           !avoid_[std::size_t(y) * kFieldSize + std::size_t(x)];
}

// Whether the move from (x, y, u) to the neighbour (tx, ty) arrives with tu
// left, and its frames.
bool Estimate::leads(int x, int y, int u, int tx, int ty, int tu, int& step) const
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

// ---- LegSearch

// One search's states: every node made, the keys of the states seen, the
// nodes still to expand (least estimated total first), and the outcome so far.
struct LegSearch::Frontier {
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

    Frontier(const Field& field, const std::vector<Cell>& goals, int extraJumps, const std::vector<Cell>& avoid,
             const Grain& g)
        : estimate(field, goals, extraJumps, avoid), grain(g)
    {
    }

    const Estimate estimate;
    const Grain& grain;
    std::vector<Node> nodes;
    std::unordered_set<std::uint64_t> seen;
    std::priority_queue<Open> open;
    long order = 0;
    SearchOutcome out;
};

SearchOutcome LegSearch::run(const std::vector<Cell>& goals, const std::vector<Cell>& avoid, const MayTake& mayTake,
                             long budget, const Grain& grain, bool standInGoal)
{
    Frontier f(s_.field(), goals, s_.data().extraJumps, avoid, grain);
    const Goal goal{goals, mayTake, standInGoal};
    seed(f);
    while (!f.open.empty() && f.out.expansions < budget) {
        const int at = f.open.top().node;
        f.open.pop();
        if (expand(f, at, goal))
            return std::move(f.out);
    }
    f.out.exhausted = f.open.empty();
    return std::move(f.out);
}

// The search starts from where the session stands.
void LegSearch::seed(Frontier& f)
{
    const GameSnapshot start = s_.save();
    f.nodes.push_back({start, -1, {}, 0, 0});
    f.seen.insert(stateKey(start, f.grain));
    const double h0 = f.estimate.at(start, s_.player().onGround());
    f.open.push({greed_ * h0, h0, f.order++, 0});
    f.out.nearest = h0;
    f.out.fromStart = h0;
    f.out.nearestX = start.player.position.x;
    f.out.nearestY = start.player.position.y;
}

// Tries every action from node `at`; true when one reached the goal.
bool LegSearch::expand(Frontier& f, int at, const Goal& goal)
{
    // A copy: the nodes grow while it is expanded.
    const GameSnapshot here = f.nodes[std::size_t(at)].snapshot;
    s_.restore(here);
    const bool ground = s_.player().onGround();
    for (const Action& action : actionsFrom(here, f.grain))
        if (tryAction(f, at, here, ground, action, goal))
            return true;
    return false;
}

// What the body may do from `here`, where the session stands: each direction
// it is not already walking (and none), walked, jumped or dropped.
std::vector<Action> LegSearch::actionsFrom(const GameSnapshot& here, const Grain& grain)
{
    Player& p = s_.player();
    const bool ground = p.onGround();
    const bool canJump = !(here.previousKeys & KeyJump) && (ground || s_.data().extraJumps > p.airJumps);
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
    return actions;
}

// Runs one action from node `at` (whose state is `here`); true when it
// reached the goal, with the outcome's frames set. A new state becomes a node.
bool LegSearch::tryAction(Frontier& f, int at, const GameSnapshot& here, bool ground, const Action& action,
                          const Goal& goal)
{
    Player& p = s_.player();
    s_.restore(here);
    int used = 0;
    while (used < action.frames) {
        s_.frame(action.keys(used));
        ++used;
        if (p.state == ItemGet || p.state == Dead)
            break;
    }
    ++f.out.expansions;
    if (p.state == ItemGet) {
        const std::int32_t code = p.lastItem;
        putBackItems();
        if (!goal.mayTake(code))
            return false;
        f.out.found = true;
        collectFrames(f.nodes, at, action, used, f.out.frames);
        return true;
    }
    if (p.state == Dead)
        return false;
    if (goal.standInGoal && p.onGround() && standsInGoal(goal.cells)) {
        f.out.found = true;
        collectFrames(f.nodes, at, action, used, f.out.frames);
        return true;
    }
    const GameSnapshot child = s_.save();
    if (!f.seen.insert(stateKey(child, f.grain)).second)
        return false;
    const double h = f.estimate.at(child, p.onGround());
    if (h < f.out.nearest) {
        f.out.nearest = h;
        f.out.nearestX = child.player.position.x;
        f.out.nearestY = child.player.position.y;
    }
    const bool hit = child.player.life < here.player.life - used;  // healing adds 1 a frame
    const bool airJump = action.jump && !ground;
    int childCost = f.nodes[std::size_t(at)].cost + used + (hit ? kHitCost : 0) +
                    (action.jump ? (airJump ? kAirJumpCost : kGroundJumpCost) : 0);
    if (action.jump && !steady(f.nodes, at, action)) {
        childCost += kShakyJumpCost;
        s_.restore(child);
    }
    f.nodes.push_back({child, at, action, used, childCost});
    f.open.push({childCost + greed_ * h, h, f.order++, int(f.nodes.size() - 1)});
    return false;
}

bool LegSearch::standsInGoal(const std::vector<Cell>& goals)
{
    const Player& p = s_.player();
    for (const Cell& g : goals)
        if (p.tileX() == g.x && p.tileY() == g.y)
            return true;
    return false;
}

LegSearch::Landing LegSearch::fly(Keys direction)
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
bool LegSearch::playing()
{
    if (s_.player().state == ItemGet)
        putBackItems();
    return s_.player().state == Playing;
}

// Whether the jump of `action` from node `at` still lands where it does when
// pressed up to kSlack frames earlier or later, its direction held.
bool LegSearch::steady(const std::vector<Node>& nodes, int at, const Action& action)
{
    const Node& node = nodes[std::size_t(at)];
    if (node.snapshot.player.state != Playing)
        return true;
    const Keys d = action.direction;
    s_.restore(node.snapshot);
    s_.frame(Keys(d | KeyJump));
    const Landing here = fly(d);
    if (here.x < 0)
        return false;
    return landsPressedLater(node, d, here) && landsPressedEarlier(nodes, node, d, here);
}

bool LegSearch::landsNear(const Landing& l, const Landing& here)
{
    return l.y == here.y && std::abs(l.x - here.x) <= 2;
}

bool LegSearch::landsPressedLater(const Node& node, Keys direction, const Landing& here)
{
    for (int late = 1; late <= kSlack; ++late) {
        s_.restore(node.snapshot);
        for (int f = 0; f < late; ++f)
            s_.frame(direction);
        if (!playing())
            return false;
        s_.frame(Keys(direction | KeyJump));
        if (!landsNear(fly(direction), here))
            return false;
    }
    return true;
}

// Earlier: pressed inside the action that led to the node.
bool LegSearch::landsPressedEarlier(const std::vector<Node>& nodes, const Node& node, Keys direction,
                                    const Landing& here)
{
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
        if (!landsNear(fly(direction), here))
            return false;
    }
    return true;
}

// A taken item was cleared from the map; put it back for the other branches.
void LegSearch::putBackItems()
{
    Player& p = s_.player();
    for (int y = p.tileY() - 1; y <= p.tileY() + 2; ++y)
        for (int x = p.tileX() - 1; x <= p.tileX() + 2; ++x)
            if (x >= 0 && y >= 0 && x < kFieldSize && y < kFieldSize) {
                const std::size_t i = std::size_t(y) * kFieldSize + std::size_t(x);
                s_.field().tiles[i] = base_[i];
            }
}

void LegSearch::collectFrames(const std::vector<Node>& nodes, int at, const Action& last, int used,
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

// ---- Leg

void Leg::rewind() const
{
    session.restore(start);
    session.field().tiles = base;
}

void Leg::playFirst(const std::vector<Keys>& frames, int n) const
{
    rewind();
    for (int t = 0; t < n; ++t)
        session.frame(frames[std::size_t(t)]);
}

bool Leg::takes(std::vector<Keys>& frames, int& hits) const
{
    constexpr int kWalkOn = 30;
    rewind();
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
            rewind();
            return true;
        }
    }
    rewind();
    return false;
}

// Replays the leg to just before the press at frame k (kPressReach frames
// ahead of it where the leg allows), probes the press from there and asks the
// probe.
template <typename Ask>
static auto probePress(const Leg& leg, const std::vector<Keys>& frames, int k, Ask ask)
{
    const int from = std::max(0, k - kPressReach);
    leg.playFirst(frames, from);
    PressProbe probe(leg.session, frames, from, k);
    return ask(probe);
}

PressWindow Leg::pressWindow(const std::vector<Keys>& frames, int k) const
{
    return probePress(*this, frames, k, [](PressProbe& probe) {
        if (probe.isJumpPress())
            return probe.measure();
        PressWindow w;
        w.early = w.late = -1;
        return w;
    });
}

int Leg::landingOf(const std::vector<Keys>& frames, int k) const
{
    return probePress(*this, frames, k,
                      [](PressProbe& probe) { return probe.isJumpPress() ? probe.landingFrame() : -1; });
}

}  // namespace fieldcheck
