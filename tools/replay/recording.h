// Recorded input: the keys held in each frame of a run, one text line per
// frame. Written by hand for tests and by route-finding tools, read by the
// replay tool.
//
//   z  jump / confirm (the letter z)
//   s  the space bar
//   L  left arrow    R  right arrow    D  down arrow
//   .  no key held
//
// Letters on one line are held together ("zR": jump while walking right).
// A line may end in "*N" to stand for N frames of the same keys ("R*40").
// Blank lines and lines whose first non-blank character is '#' are comments,
// and so is anything after a '#' on a frame line. Blanks around the keys and
// a carriage return at the end of a line are ignored.
#pragma once

#include "yarn/yarn_keys.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// Keys held in one frame, as bits.
enum RecordedKey : std::uint8_t {
    KeyJump = 1,   // z
    KeySpace = 2,  // s
    KeyLeft = 4,   // L
    KeyRight = 8,  // R
    KeyDown = 16,  // D
};

// The SDL 1.2 key code of each recorded key, in bit order.
struct KeyCode {
    RecordedKey bit;
    char letter;
    int code;
};
inline constexpr KeyCode kKeyCodes[] = {
    {KeyJump, 'z', YarnKeyZ}, {KeySpace, 's', YarnKeySpace}, {KeyLeft, 'L', YarnKeyLeft},
    {KeyRight, 'R', YarnKeyRight}, {KeyDown, 'D', YarnKeyDown},
};

// A run longer than this many frames (about 55 hours of play) is refused, so
// that a stray "*N" cannot ask for all the memory there is.
inline constexpr std::size_t kMaxRecordedFrames = 10'000'000;
// The longest recording file the tools read: room for kMaxRecordedFrames
// lines of one key each, and then some. A larger file, a device that never
// ends or a FIFO is refused before it is read.
inline constexpr std::size_t kLongestRecordingBytes = 32u << 20;

struct RecordingParse {
    std::vector<std::uint8_t> frames;  // keys held in frame k, RecordedKey bits
    std::string error;                 // "line N: ..." when the text is refused
    bool ok() const { return error.empty(); }
};

// Reads a whole recording. Never throws; a refused text gives an error naming
// its first bad line and no frames.
RecordingParse parseRecording(std::string_view text);

// One frame's keys written back as a line ("." for none).
std::string recordedKeysText(std::uint8_t keys);

}  // namespace replay
