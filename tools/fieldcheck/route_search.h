// The route finder: a search over the real game step for an input recording
// that takes every item and reaches the ending.
//
// The route is built leg by leg. Each leg starts from the committed game state
// and runs a weighted best-first search over short macro-actions (a few frames
// of holding a direction or nothing, with or without a jump press, or jump +
// down to drop through a platform), each simulated with the real Field and
// Player code after restoring a snapshot of the game. States are merged by a
// quantised key. A leg ends when an item it may take is taken; its frames are
// replayed from the leg's start and committed, and the item's message closed.
#pragma once

#include "tools/fieldcheck/game_session.h"
#include "tools/fieldcheck/route_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fieldcheck {

struct RouteOptions {
    // Item letters in the order to try first ("" for nearest first).
    std::string order;
    // Macro-action expansions one search may make before it gives up.
    long budget = 150000;
    // Expansions all searches together may make (about five minutes here);
    // past it the route stops where it is and names what it did not take.
    long totalBudget = 40000000;
    bool verbose = false;  // progress of each leg on standard error
    // The key item kept for last (11, 15 or 19), 0 for whichever comes third.
    std::int32_t lastKey = 0;
};

struct ItemTaken {
    std::int32_t code;
    int frame;  // the frame (line, from 0) in which it is taken
    int cellX, cellY;
};

struct ItemMissed {
    std::int32_t code;
    int cellX, cellY;
    float nearestX, nearestY;  // closest body position the search reached
    bool locked;               // the hidden item, never unlocked
};

struct RouteResult {
    std::vector<Keys> frames;  // the whole recording, ending lines included
    std::vector<ItemTaken> taken;
    std::vector<ItemMissed> missed;
    bool ending = false;  // the last key item's message was closed
    bool stopped = false; // the total budget ran out
    long expansions = 0;
};

// One search from a new play scene of the session's map.
RouteResult findRoute(GameSession& session, const RouteOptions& options);

// Whether a route takes every item of its map and reaches the ending.
inline bool complete(const RouteResult& r)
{
    return r.ending && r.missed.empty();
}

// Searches until a route is complete: first with the key item kept for last
// that the order hint names (or whichever comes third), then with each key
// item kept for last in turn, since the third key item may block the way to
// others. Gives the first complete route, or the one that takes most items.
RouteResult findBestRoute(const std::string& mapFile, const RouteOptions& options);

// Frames appended after the ending starts, so that a replay ends on the
// result panel: some frames of the strip, a press that skips it, and more.
std::vector<Keys> endingFrames();

// A cell a body can stand in: open, not an item, on a floor that is not spikes.
struct StandCell {
    int x, y;
};
std::vector<StandCell> standableCells(const Field& field);

// Whether a body put at rest in cell `from`, holding nothing, finds its way to
// stand in cell `to` within the search budget for each stretch, taking the
// items on its way (the jump item too, where the way needs it) but never a
// third key item. The session is put back to `fresh`, a snapshot of its new
// play scene.
bool reachesCell(GameSession& session, const GameSnapshot& fresh, StandCell from, StandCell to, long budget);

// A recording replayed through the real game step, as the replay tool runs it.
struct Trace {
    std::vector<float> centreX, centreY;  // the body's centre after each frame
    std::vector<ItemTaken> taken;
    int endingFrame = -1;  // the frame that asked for the ending, -1 when none
    std::vector<int> hitFrames;  // frames in which a spike hit the body
};
Trace traceRoute(GameSession& session, const std::vector<Keys>& frames);

}  // namespace fieldcheck
