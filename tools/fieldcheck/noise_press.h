// The presses of a recording, and how a try of the timing check moves them:
// each press of jump, left or right that starts inside a leg has its first and
// its last frame moved independently by up to K frames either way, as a
// person's hands are off everywhere at once.
#pragma once

#include "tools/fieldcheck/route_file.h"

#include <cstdint>
#include <vector>

namespace fieldcheck {

// A generator of its own (splitmix64): the same numbers from the same seed on
// every library and machine, which the standard distributions do not promise.
class NoiseRandom {
public:
    explicit NoiseRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // A whole number from lo to hi, each equally likely.
    int between(int lo, int hi);

private:
    std::uint64_t state_;
};

// The keys a try moves. Down is left alone: on its own it does nothing, and
// with jump it drops through a platform, which a try keeps as it is.
constexpr Keys kMovedKeys = Keys(KeyJump | KeyLeft | KeyRight);

// One press of one key: held from frame `first` to frame `last` (both
// included), not held in the frames either side.
struct Press {
    Keys key = 0;
    int first = 0, last = 0;
    // Never moved: a jump made with Down held (a drop), or the jump that
    // closes an item's message (`closesMessage[t]`: frame t's jump does).
    bool kept = false;
};

// Every press of the moved keys, ordered by first frame (then by key).
std::vector<Press> findPresses(const std::vector<Keys>& frames, const std::vector<bool>& closesMessage);

// The presses a try of the leg from frame legFirst to legLast moves: those
// that start inside it and are not kept (indices into presses).
std::vector<std::size_t> movedPresses(const std::vector<Press>& presses, int legFirst, int legLast);

// One try: `keys` (a copy of the recording) with each moved press's first and
// last frame shifted by a draw from -shift to shift. A press keeps at least
// one frame, and at least one free frame stays between it and its neighbours
// of the same key: a gap between two moved presses is shared half and half, a
// gap next to a press that stays is all the moved one's.
void shiftPresses(std::vector<Keys>& keys, const std::vector<Press>& presses,
                  const std::vector<std::size_t>& moved, int shift, NoiseRandom& random);

}  // namespace fieldcheck
