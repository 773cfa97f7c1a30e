// Giving each jump press of a found leg room to be mistimed: a route a person
// can follow. Called by route_search.cpp once a leg is found.
#pragma once

#include "tools/fieldcheck/leg_search.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace fieldcheck {

// Searches the rest of a leg afresh from where the session stands; true with
// its frames when it finds one.
using Replan = std::function<bool(std::vector<Keys>&)>;

// Moves each jump press of a leg, in turn, to where it has most room either
// side and the leg still takes its item. A press moves with all that follows
// it (a longer or shorter run-up) or alone; when the rest of the leg no longer
// fits the new landing, `replan` searches the rest afresh from where the body
// stands after the moved jump. A tight hop the leg does without goes. With
// `verbose`, names each press left with under two frames of room either way
// (its frame counted from `offset`, where the leg starts in the route).
void widenPresses(const Leg& leg, std::vector<Keys>& frames, const Replan& replan, bool verbose,
                  std::size_t offset);

}  // namespace fieldcheck
