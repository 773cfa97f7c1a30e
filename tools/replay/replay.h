// Plays recorded input through the real scene machine, media layer and game
// code, headless and without frame pacing, and describes every frame as one
// line of JSON.
#pragma once

#include "yarn/yarn.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace replay {

struct Shot {
    std::size_t frame;
    std::string file;
};

struct ReplayOptions {
    std::vector<std::uint8_t> input;  // keys held per frame; no keys past its end
    bool fromPlay = false;            // start straight in a new play scene
    std::string mapFile;              // empty: the shipped map
    std::size_t frames = 0;           // frames to run
    bool draw = true;
    std::FILE* trace = nullptr;       // where the trace lines go; none when null
    std::string traceFile;            // and a file they go to as well; none when empty
    std::vector<Shot> shots;
    // Paced by the media layer's real clock at the game's frame rate, as the
    // game is; unpaced runs use a clock that never waits.
    bool paced = false;
    // After frame `hold` has been shown: call onHold with its number, then
    // stop stepping and keep waiting frames (the picture stays) until the
    // quit failure ends the run.
    bool holdGiven = false;
    std::size_t hold = 0;
    std::function<void(std::size_t)> onHold;
    // Headless (SDL's dummy drivers unless the environment names others), or
    // the platform's own: the page's canvas and Web Audio device.
    YarnDrivers drivers = YarnDrivers::Headless;
};

struct ReplaySummary {
    std::size_t frames = 0;
    std::int32_t scene = 0;
    std::vector<std::int32_t> items;  // codes held (11..29)
    std::int32_t extraJumps = 0;      // jump items taken
    std::int32_t itemCount = 0;
    std::int32_t playSeconds = 0;
    std::uint64_t digest = 0;  // FNV-1a 64 of the whole trace text
};

// The seed of the title's random numbers, so a replayed title trembles the
// same way every time.
inline constexpr std::uint64_t kReplaySeed = 20070101;

// Starts the media layer and the game's resources from the working folder,
// runs the frames and shuts the media layer down again. A failure of the game
// (a missing picture, an unreadable map) is raised as its YarnFailure, after
// the shutdown; so is a trace, trace file or shot that cannot be written
// whole ("FILE: No space left on device"). The trace file and the shots are
// written beside their names as FILE.part and renamed into place only when
// whole, so a failure leaves the earlier file as it was.
ReplaySummary runReplay(const ReplayOptions& options);

// The shortest decimal text that reads back as the same 32-bit float.
std::string shortestFloat(float value);

// The one-line summary of a run.
std::string summaryLine(const ReplaySummary& summary);

}  // namespace replay
