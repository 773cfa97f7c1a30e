// The timing check of a whole route: it is cut into legs (noise_leg.h), and
// each leg tried again and again with its presses moved at random by up to a
// few frames (noise_press.h), to see how often a person whose hands are that
// far off still lands where the route does.
//
// Legs are measured in worker processes side by side, each with a play scene
// of its own (the media layer keeps its input state in one place per
// process). Each leg's draws come from the seed and the leg alone, so the
// figures are the same whatever the number of workers.
#pragma once

#include "tools/fieldcheck/noise_leg.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fieldcheck {

struct NoiseOptions {
    int shift = 3;   // frames a press's start or end may move either way
    int tries = 12;  // tries of each leg
    std::uint64_t seed = 1;
    int workers = 0;  // processes side by side; 0 for one a processor
};

struct LegResult {
    Leg leg;
    int tries = 0, landed = 0;
    int hitSpikes = 0;  // tries that took a spike hit
    double missRate() const { return tries > 0 ? 1.0 - double(landed) / double(tries) : 0.0; }
};

struct NoiseResult {
    std::vector<LegResult> legs;  // in route order
    // The route as it replays on this map: a route made for another map
    // shows here, stopping short.
    int itemsTaken = 0;
    int endingFrame = -1;  // the ending's first frame, as the route file counts it; -1 for none
};

// Called by runNoise. Replays the route from a new play scene of the map, in
// the working folder (which must hold resource/). The workers are forked from
// this process, so it must not have started the media layer itself. Raises
// BadInput when a play scene cannot be made or a worker fails.
NoiseResult measureNoise(const std::string& mapFile, const std::vector<Keys>& frames, const NoiseOptions& options);

// The share of the legs that worker `worker` of `workers` measures, in this
// process (measureNoise runs it in each worker).
NoiseResult measureShare(const std::string& mapFile, const std::vector<Keys>& frames, const NoiseOptions& options,
                         int worker, int workers);

}  // namespace fieldcheck
