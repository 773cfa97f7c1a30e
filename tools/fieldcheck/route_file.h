// Input recordings, one text line per frame: the keys held in that frame as
// letters (z jump, s space, L R D arrows) or "." for none; "R*40" stands for
// 40 such lines. Blank lines and anything after '#' are comments. The same
// format the replay tool reads.
#pragma once

#include "tools/replay/recording.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fieldcheck {

using replay::KeyDown;
using replay::KeyJump;
using replay::KeyLeft;
using replay::KeyRight;
using replay::KeySpace;

using Keys = std::uint8_t;

// Parses a recording; BadInput "FILE:LINE: ..." when a line is not one.
std::vector<Keys> parseRoute(const std::string& text, const std::string& file);
std::vector<Keys> readRoute(const std::string& file);

// One frame's keys as its line ("." for none).
std::string keysText(Keys keys);

}  // namespace fieldcheck
