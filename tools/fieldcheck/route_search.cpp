#include "tools/fieldcheck/route_search.h"

#include "dir_ovir/flow/scene.h"
#include "dir_ovir/player/player_tuning.h"
#include "dir_ovir/world/field.h"
#include "tools/fieldcheck/leg_search.h"
#include "tools/fieldcheck/map_text.h"
#include "tools/fieldcheck/press_widening.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace fieldcheck {

namespace {

// Frames after a taken item before its message can be closed.
constexpr int kMessageLock = tuning::kMessageLockFrames;

struct ItemCell {
    std::int32_t code;
    int x, y;
    bool taken = false;
    int failedAtCount = -1;  // items held when a search for it last failed
    bool searched = false;
    float nearestX = 0, nearestY = 0;
};

// What one leg looks for.
struct LegGoal {
    int held = 0;                          // items held when the leg starts
    std::vector<ItemCell*> candidates;     // the items it searches for
    std::vector<const ItemCell*> kept;     // the items it must not take
    const ItemCell* next = nullptr;        // the order hint's next item, when one is left
};

// A leg being searched: where it starts, what it keeps clear of, its search,
// and the goal cells of the search that found it.
struct LegRun {
    const Leg& leg;
    LegSearch& search;
    const std::vector<Cell>& avoid;
    std::vector<Cell> goals;
};

std::vector<ItemCell> itemCells(const Field& field)
{
    std::vector<ItemCell> items;
    for (int y = 0; y < kFieldSize; ++y)
        for (int x = 0; x < kFieldSize; ++x) {
            const std::int32_t code = field.getTile(x, y);
            if (code >= kItemCodeFirst && code <= kItemCodeLast)
                items.push_back({code, x, y});
        }
    return items;
}

int keyItemsHeld(const PlayerData& data)
{
    int held = 0;
    for (const std::int32_t k : PlayerData::keyItems)
        held += data.items[std::size_t(k)];
    return held;
}

// Presses of a leg with less than two frames of room either way, and the
// least room of any (as a negative, so that less is better).
std::pair<int, int> tightness(const Leg& leg, const std::vector<Keys>& frames)
{
    int tight = 0, least = kPressReach;
    for (int k = 0; k < int(frames.size()); ++k) {
        if (!(frames[std::size_t(k)] & KeyJump) || (k > 0 && (frames[std::size_t(k) - 1] & KeyJump)))
            continue;
        const PressWindow w = leg.pressWindow(frames, k);
        if (w.early < 0)
            continue;
        const int room = std::min(w.early, w.late);
        tight += room < (kPressWindowNeeded - 1) / 2;
        least = std::min(least, room);
    }
    return std::make_pair(tight, -least);
}

// Builds a route leg by leg from a new play scene: chooses what the leg looks
// for, searches it, widens its presses, and commits its frames.
class RouteBuilder {
public:
    RouteBuilder(GameSession& session, const RouteOptions& options)
        : session_(session), options_(options), player_(session.player()), field_(session.field())
    {
    }
    RouteResult build();

private:
    void commit(Keys keys);
    std::size_t rank(std::int32_t code) const;
    bool chooseGoal(LegGoal& goal);
    void followOrder(LegGoal& goal, const ItemCell* heldBack);
    void runLeg(const LegGoal& goal);
    std::vector<ItemCell*> byDistance(const LegGoal& goal, const LegRun& run);
    SearchOutcome searchLeg(const LegGoal& goal, LegRun& run);
    SearchOutcome searchGoals(const LegRun& run);
    void noteMissed(ItemCell& target, const SearchOutcome& outcome, int held);
    void steadiest(LegRun& run, SearchOutcome& found);
    void commitLeg(const Leg& leg, const std::vector<Keys>& frames);
    void recordTaken();
    void closeMessage();
    std::vector<ItemMissed> missedItems();

    GameSession& session_;
    const RouteOptions& options_;
    Player& player_;
    Field& field_;
    RouteResult result_;
    std::vector<ItemCell> items_;
};

RouteResult RouteBuilder::build()
{
    while (player_.state == Ready)
        commit(0);
    items_ = itemCells(field_);
    while (!result_.ending) {
        if (result_.expansions >= options_.totalBudget) {
            result_.stopped = true;
            break;
        }
        LegGoal goal;
        if (!chooseGoal(goal))
            break;
        runLeg(goal);
    }
    result_.missed = missedItems();
    return std::move(result_);
}

void RouteBuilder::commit(Keys keys)
{
    session_.frame(keys);
    result_.frames.push_back(keys);
}

// Where the order hint names the item; past its end when it does not.
std::size_t RouteBuilder::rank(std::int32_t code) const
{
    const std::size_t at = options_.order.find(tileLetter(code));
    return at == std::string::npos ? options_.order.size() : at;
}

// What to look for now: items not failed since the last item taken, the
// hidden item only once unlocked, and the third key item (or the one kept for
// last) only when nothing else is left to try. Until then the third key item
// is held back: touching it would end the game, so it is a wall. False when
// nothing is left to look for.
bool RouteBuilder::chooseGoal(LegGoal& goal)
{
    goal.held = session_.data().itemCount();
    const int keysHeld = keyItemsHeld(session_.data());
    ItemCell* finalKey = nullptr;
    for (ItemCell& item : items_) {
        if (item.taken)
            continue;
        if (PlayerData::isKeyItem(item.code) && (keysHeld == 2 || item.code == options_.lastKey)) {
            finalKey = &item;
            continue;
        }
        if (item.failedAtCount >= goal.held)
            continue;
        if (item.code == HiddenItem && goal.held < kHiddenItemUnlockCount)
            continue;
        goal.candidates.push_back(&item);
    }
    const ItemCell* heldBack = nullptr;
    if (goal.candidates.empty() && finalKey && finalKey->failedAtCount < goal.held)
        goal.candidates.push_back(finalKey);
    else
        heldBack = finalKey;
    if (goal.candidates.empty())
        return false;
    if (heldBack)
        goal.kept.push_back(heldBack);
    followOrder(goal, heldBack);
    return true;
}

// Any item taken on the way is progress, but the one held back and, while the
// order hint's next item is still to be reached, the items the hint names
// after it.
void RouteBuilder::followOrder(LegGoal& goal, const ItemCell* heldBack)
{
    ItemCell* next = nullptr;
    for (ItemCell* c : goal.candidates)
        if (rank(c->code) < options_.order.size() && (!next || rank(c->code) < rank(next->code)))
            next = c;
    if (!next)
        return;
    for (const ItemCell& item : items_)
        if (!item.taken && &item != next && &item != heldBack && rank(item.code) < options_.order.size() &&
            rank(item.code) > rank(next->code))
            goal.kept.push_back(&item);
    goal.candidates = {next};
    goal.next = next;
}

void RouteBuilder::runLeg(const LegGoal& goal)
{
    const MayTake mayTake = [&goal](std::int32_t code) {
        for (const ItemCell* k : goal.kept)
            if (k->code == code)
                return false;
        return true;
    };
    std::vector<Cell> avoid;
    for (const ItemCell* k : goal.kept)
        avoid.push_back({k->x, k->y});
    const Tiles base = field_.tiles;
    const GameSnapshot legStart = session_.save();
    const Leg leg{session_, legStart, base, mayTake};
    LegSearch search(session_, base);
    LegRun run{leg, search, avoid, {}};
    SearchOutcome found = searchLeg(goal, run);
    if (!found.found)
        return;
    steadiest(run, found);
    commitLeg(leg, found.frames);
}

// The candidates, the order hint's first, then nearest first by the estimate.
std::vector<ItemCell*> RouteBuilder::byDistance(const LegGoal& goal, const LegRun& run)
{
    std::vector<std::pair<double, ItemCell*>> scored;
    for (ItemCell* c : goal.candidates) {
        const Estimate e(field_, {{c->x, c->y}}, session_.data().extraJumps, run.avoid);
        scored.push_back({e.at(run.leg.start, player_.onGround()), c});
    }
    std::stable_sort(scored.begin(), scored.end(), [&](const auto& a, const auto& b) {
        if (rank(a.second->code) != rank(b.second->code))
            return rank(a.second->code) < rank(b.second->code);
        return a.first < b.first;
    });
    std::vector<ItemCell*> targets;
    for (const auto& s : scored)
        targets.push_back(s.second);
    return targets;
}

// Without an order to follow, one search for whichever item comes first;
// when it fails, one search per item, nearest first.
SearchOutcome RouteBuilder::searchLeg(const LegGoal& goal, LegRun& run)
{
    const std::vector<ItemCell*> targets = byDistance(goal, run);
    SearchOutcome found;
    if (!goal.next && goal.candidates.size() > 1) {
        for (const ItemCell* c : goal.candidates)
            run.goals.push_back({c->x, c->y});
        found = run.search.run(run.goals, run.avoid, run.leg.mayTake, options_.budget);
        result_.expansions += found.expansions;
        session_.restore(run.leg.start);
    }
    for (std::size_t i = 0; !found.found && i < targets.size(); ++i) {
        ItemCell* target = targets[i];
        run.goals = {{target->x, target->y}};
        found = searchGoals(run);
        if (!found.found)
            noteMissed(*target, found, goal.held);
    }
    return found;
}

// A search for the run's goals; where it explored every state without
// reaching them, once more with the fine grain.
SearchOutcome RouteBuilder::searchGoals(const LegRun& run)
{
    SearchOutcome found = run.search.run(run.goals, run.avoid, run.leg.mayTake, options_.budget);
    result_.expansions += found.expansions;
    session_.restore(run.leg.start);
    if (!found.found && found.exhausted) {
        found = run.search.run(run.goals, run.avoid, run.leg.mayTake, options_.budget, kFine);
        result_.expansions += found.expansions;
        session_.restore(run.leg.start);
    }
    return found;
}

void RouteBuilder::noteMissed(ItemCell& target, const SearchOutcome& outcome, int held)
{
    target.failedAtCount = held;
    target.searched = true;
    target.nearestX = outcome.nearestX;
    target.nearestY = outcome.nearestY;
    if (options_.verbose)
        std::fprintf(stderr, "fieldcheck: '%c' not reached from frame %zu (%ld steps; estimate %.0f, nearest %.0f)\n",
                     tileLetter(target.code), result_.frames.size(), outcome.expansions, outcome.fromStart,
                     outcome.nearest);
}

// Widens the presses of the leg found. A leg left with tight presses is
// searched again, more and less greedily, each widened the same way, and the
// one with the fewest tight presses (then the most room at its tightest) taken.
void RouteBuilder::steadiest(LegRun& run, SearchOutcome& found)
{
    const Replan replan = [&](std::vector<Keys>& rest) {
        const SearchOutcome o = run.search.run(run.goals, run.avoid, run.leg.mayTake, options_.budget / 4);
        result_.expansions += o.expansions;
        rest = o.frames;
        return o.found;
    };
    widenPresses(run.leg, found.frames, replan, options_.verbose, result_.frames.size());
    auto best = tightness(run.leg, found.frames);
    const double greeds[] = {1.8, 3.5};
    for (const double greed : greeds) {
        if (best.first == 0)
            break;
        run.search.setGreed(greed);
        session_.restore(run.leg.start);
        SearchOutcome other = run.search.run(run.goals, run.avoid, run.leg.mayTake, options_.budget);
        result_.expansions += other.expansions;
        session_.restore(run.leg.start);
        if (other.found) {
            widenPresses(run.leg, other.frames, replan, options_.verbose, result_.frames.size());
            const auto score = tightness(run.leg, other.frames);
            if (score < best) {
                best = score;
                found = std::move(other);
            }
        }
        run.search.setGreed(kGreed);
    }
}

// Replays the leg's frames from its start into the route, then closes the
// message of the item it takes.
void RouteBuilder::commitLeg(const Leg& leg, const std::vector<Keys>& frames)
{
    leg.rewind();
    for (const Keys k : frames)
        commit(k);
    if (player_.state != ItemGet)
        throw BadInput("fieldcheck: the route did not replay as it was found (the game step is not repeatable)");
    recordTaken();
    closeMessage();
}

void RouteBuilder::recordTaken()
{
    const int takenFrame = int(result_.frames.size()) - 1;
    for (ItemCell& item : items_)
        if (!item.taken && field_.getTile(item.x, item.y) == Empty) {
            item.taken = true;
            result_.taken.push_back({item.code, takenFrame, item.x, item.y});
            if (options_.verbose)
                std::fprintf(stderr, "fieldcheck: '%c' taken at frame %d (%ld steps so far)\n",
                             tileLetter(item.code), takenFrame, result_.expansions);
        }
}

// Closes the message: waits out its lock, then a fresh press. After the last
// key item the ending's frames follow.
void RouteBuilder::closeMessage()
{
    while (player_.state == ItemGet && player_.stateTimer < kMessageLock)
        commit(0);
    commit(KeyJump);
    if (session_.game().next == SceneEnding) {
        result_.ending = true;
        const std::vector<Keys> tail = endingFrames();
        result_.frames.insert(result_.frames.end(), tail.begin(), tail.end());
    } else {
        commit(0);  // lets the next frame press jump afresh
    }
}

std::vector<ItemMissed> RouteBuilder::missedItems()
{
    std::vector<ItemMissed> missed;
    for (const ItemCell& item : items_) {
        if (item.taken)
            continue;
        const bool locked = item.code == HiddenItem && session_.data().itemCount() < kHiddenItemUnlockCount;
        missed.push_back({item.code, item.x, item.y, item.searched ? item.nearestX : NAN,
                          item.searched ? item.nearestY : NAN, locked});
    }
    return missed;
}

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
    return RouteBuilder(session, options).build();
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
        const int keysHeld = keyItemsHeld(session.data());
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
