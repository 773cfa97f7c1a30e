// What the title, opening and ending scenes share: how soon a press counts
// and how fast the story strips rise. The white every scene is drawn on is
// kWhite in sheet_draw.h.
#pragma once

#include "dir_ovir/flow/sheet_draw.h"

namespace scene_rules {

// A press counts once the scene's clock is above this, so the press that
// started the scene cannot also end it.
constexpr int kPressAfter = 5;
// A story strip rises one pixel per this many clock steps; holding down adds
// kFastForward steps per frame.
constexpr int kClockPerStripPixel = 3;
constexpr int kFastForward = 5;

// How far a strip has risen at this clock.
constexpr int stripRisen(int clock)
{
    return clock / kClockPerStripPixel;
}

}  // namespace scene_rules
