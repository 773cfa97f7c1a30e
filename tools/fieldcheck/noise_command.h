// fieldcheck noise: each leg's landing rate with its presses moved, the worst
// leg, and the misses a whole run expects.
#pragma once

#include "tools/fieldcheck/noise.h"

#include <string>

namespace fieldcheck {

// What the shipped route must reach: every leg lands at least this often
// (in per cent) and a whole run expects at most this many misses.
constexpr int kLegLandingNeeded = 90;
constexpr double kRunMissesAllowed = 1.0;
// Past this many items a death costs most of a run: the check names the legs
// there with a try that hits spikes.
constexpr int kLateItems = 10;

// A leg's landing rate in whole per cent, rounded down (89.9 is under 90).
int landingPercent(const LegResult& leg);

// Called by fieldcheck's main for "noise". Measures the route and prints one
// line a leg, then what the route itself takes, the legs past the tenth item
// with tries that hit spikes, the worst leg and the whole run. Exit status 0
// when the route reaches what it must, 1 otherwise.
int runNoise(const std::string& mapFile, const std::string& routeFile, const NoiseOptions& options);

}  // namespace fieldcheck
