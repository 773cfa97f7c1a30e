// One leg of the route finder: a weighted best-first search over short
// macro-actions from a committed game state until an item is taken (or a cell
// stood in), and the leg's start, from which its frames are replayed.
// Called by route_search.cpp and press_widening.cpp; not part of fieldcheck's
// public interface (that is route_search.h).
#pragma once

#include "dir_ovir/world/field.h"
#include "tools/fieldcheck/game_session.h"
#include "tools/fieldcheck/press_window.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace fieldcheck {

using Tiles = decltype(Field::tiles);
// Whether a leg may take the item of this tile code.
using MayTake = std::function<bool(std::int32_t)>;

// Beyond any cost or estimate a search meets.
constexpr int kFar = 1 << 29;
// Greed of the search: how much the estimate to the goal outweighs the frames
// spent so far. Above 1 the route is not the shortest, but it is found fast.
constexpr double kGreed = 2.5;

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
             const std::vector<Cell>& avoid = {});

    // Frames from a body at (x, y) (its top-left corner) to a goal.
    double at(const GameSnapshot& s, bool onGround) const;

private:
    static constexpr int kMostRise = 8;

    void settle(const std::vector<Cell>& goals);
    static std::size_t state(int x, int y, int u);
    bool open_(int x, int y) const;
    bool standing(int x, int y) const { return field_.isFloor(x, y + 1); }
    // The rise a body has in a cell after arriving with u left.
    int riseIn(int x, int y, int u) const { return standing(x, y) ? rise_ : u; }
    bool leads(int x, int y, int u, int tx, int ty, int tu, int& step) const;

    const Field& field_;
    std::vector<bool> avoid_;  // items the body must not touch
    const int rise_;
    const int airRise_;
    std::vector<int> cost_;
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

struct SearchOutcome {
    bool found = false;
    std::vector<Keys> frames;
    float nearestX = 0, nearestY = 0;
    double nearest = kFar;
    double fromStart = kFar;  // the estimate at the start
    long expansions = 0;
    bool exhausted = false;  // every state was explored within the budget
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

class LegSearch {
public:
    LegSearch(GameSession& session, const Tiles& base) : s_(session), base_(base) {}

    // How much the estimate outweighs the frames spent (kGreed unless set).
    void setGreed(double greed) { greed_ = greed; }

    // Searches until an item it may take is taken or, with standInGoal,
    // until the body stands in a goal cell.
    SearchOutcome run(const std::vector<Cell>& goals, const std::vector<Cell>& avoid, const MayTake& mayTake,
                      long budget, const Grain& grain = kCoarse, bool standInGoal = false);

private:
    struct Frontier;
    // What a goal search asks of each state it reaches.
    struct Goal {
        const std::vector<Cell>& cells;
        const MayTake& mayTake;
        bool standInGoal;
    };
    // Where a body in the air comes to stand, holding a direction: its cell,
    // or x = -1 when it is hurt, dies or does not land in time. A taken item
    // counts as a landing where it is taken.
    struct Landing {
        int x = -1, y = -1;
    };

    void seed(Frontier& f);
    bool expand(Frontier& f, int at, const Goal& goal);
    std::vector<Action> actionsFrom(const GameSnapshot& here, const Grain& grain);
    bool tryAction(Frontier& f, int at, const GameSnapshot& here, bool ground, const Action& action,
                   const Goal& goal);
    bool standsInGoal(const std::vector<Cell>& goals);
    Landing fly(Keys direction);
    bool playing();
    bool steady(const std::vector<Node>& nodes, int at, const Action& action);
    bool landsPressedLater(const Node& node, Keys direction, const Landing& here);
    bool landsPressedEarlier(const std::vector<Node>& nodes, const Node& node, Keys direction,
                             const Landing& here);
    static bool landsNear(const Landing& l, const Landing& here);
    void putBackItems();
    static void collectFrames(const std::vector<Node>& nodes, int at, const Action& last, int used,
                              std::vector<Keys>& frames);

    GameSession& s_;
    const Tiles& base_;
    double greed_ = kGreed;
};

// A leg's start: the session, the snapshot and map tiles the leg starts from,
// and which items it may take. Every replay starts from here.
struct Leg {
    GameSession& session;
    const GameSnapshot& start;
    const Tiles& base;
    const MayTake& mayTake;

    // Puts the session back at the leg's start, map tiles included.
    void rewind() const;
    // Rewinds, then plays the first n frames.
    void playFirst(const std::vector<Keys>& frames, int n) const;
    // Replays the leg; true when it ends in taking an item the leg may take,
    // with no more spike hits than `hits` (or -1 to count them). The frames
    // are cut after the taking; a leg that ends a few frames short of the
    // item walks on with its last keys. The session is rewound afterwards.
    bool takes(std::vector<Keys>& frames, int& hits) const;
    // The window of the press at frame k (early = late = -1: no jump press).
    PressWindow pressWindow(const std::vector<Keys>& frames, int k) const;
    // The frame at which the body next stands (or takes an item) after the
    // jump press at frame k, or -1 when it is no jump press.
    int landingOf(const std::vector<Keys>& frames, int k) const;
};

}  // namespace fieldcheck
