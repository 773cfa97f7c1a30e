/*
 * Finds the key presses of a recording and moves those of one leg at random. findPresses turns the
 * frames into a list of presses, movedPresses picks indices into that list, and shiftPresses draws
 * new ends for them and rewrites the keys. The indices only mean something with the list they were
 * picked from, so both calls must get the same one. Draws are taken in a fixed order, so equal
 * seeds and input give equal tries.
 */
#include "tools/fieldcheck/noise_press.h"

#include <algorithm>
#include <limits>

namespace fieldcheck {

std::uint64_t NoiseRandom::next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int NoiseRandom::between(int lo, int hi)
{
    const std::uint64_t span = std::uint64_t(hi - lo) + 1;
    // Rejection keeps every value equally likely; the modulo alone would not.
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // The largest multiple of span that fits; draws from there up are thrown away. If the top
    // value were 15 and span 7, limit would be 14, and 0 to 13 would give each remainder twice.
    // Needs lo <= hi.
    const std::uint64_t limit = most - most % span;
    std::uint64_t r = next();
    while (r >= limit)
        r = next();
    return lo + int(r % span);
}

std::vector<Press> findPresses(const std::vector<Keys>& frames, const std::vector<bool>& closesMessage)
{
    std::vector<Press> presses;
    const int count = int(frames.size());
    for (const Keys key : {Keys(KeyJump), Keys(KeyLeft), Keys(KeyRight)})
        for (int t = 0; t < count; ++t) {
            if (!(frames[std::size_t(t)] & key))
                continue;
            Press p;
            p.key = key;
            p.first = t;
            // Leaves t on the last held frame, so the outer loop goes on after this press.
            while (t + 1 < count && (frames[std::size_t(t) + 1] & key))
                ++t;
            p.last = t;
            if (key == KeyJump) {
                const bool drop = frames[std::size_t(p.first)] & KeyDown;
                const std::size_t at = std::size_t(p.first);
                // The list may be shorter than the recording; frames past its end close no
                // message.
                const bool closes = at < closesMessage.size() && closesMessage[at];
                p.kept = drop || closes;
            }
            presses.push_back(p);
        }
    // neighboursOf relies on this order: the nearest entry of the same key in the list is then
    // also the nearest in time.
    std::stable_sort(presses.begin(), presses.end(),
                     [](const Press& a, const Press& b) { return a.first < b.first; });
    return presses;
}

std::vector<std::size_t> movedPresses(const std::vector<Press>& presses, int legFirst, int legLast)
{
    std::vector<std::size_t> moved;
    // Only the start is tested, so a press that outlasts the leg moves too. The indices come out
    // ascending, as the binary search in contains needs.
    for (std::size_t i = 0; i < presses.size(); ++i)
        if (!presses[i].kept && presses[i].first >= legFirst && presses[i].first <= legLast)
            moved.push_back(i);
    return moved;
}

namespace {

// The neighbours of press i among the presses of its key (-1 when none).
struct Neighbours {
    long before = -1, after = -1;
};

Neighbours neighboursOf(const std::vector<Press>& presses, std::size_t i)
{
    Neighbours n;
    for (std::size_t j = i; j-- > 0;)
        if (presses[j].key == presses[i].key) {
            n.before = long(j);
            break;
        }
    for (std::size_t j = i + 1; j < presses.size(); ++j)
        if (presses[j].key == presses[i].key) {
            n.after = long(j);
            break;
        }
    return n;
}

bool contains(const std::vector<std::size_t>& moved, long i)
{
    return i >= 0 && std::binary_search(moved.begin(), moved.end(), std::size_t(i));
}

}  // namespace

void shiftPresses(std::vector<Keys>& keys, const std::vector<Press>& presses,
                  const std::vector<std::size_t>& moved, int shift, NoiseRandom& random)
{
    struct Span {
        Keys key;
        int first, last;
    };
    std::vector<Span> placed;
    const int lastFrame = int(keys.size()) - 1;
    for (const std::size_t i : moved) {
        const Press& p = presses[i];
        const Neighbours n = neighboursOf(presses, i);
        // Frames p may reach: up to one free frame short of each neighbour,
        // or half the gap where the neighbour moves too.
        int lowest = 0, highest = lastFrame;
        if (n.before >= 0) {
            const int gap = p.first - presses[std::size_t(n.before)].last - 1;
            // Presses at 10-12 and 18-20 have a gap of 5. If both move, the first may reach 14 and
            // the second 16, which leaves 15 free; if only the first moves, it may reach 16.
            lowest = p.first - (contains(moved, n.before) ? gap - 1 - (gap - 1) / 2 : gap - 1);
        }
        if (n.after >= 0) {
            const int gap = presses[std::size_t(n.after)].first - p.last - 1;
            highest = p.last + (contains(moved, n.after) ? (gap - 1) / 2 : gap - 1);
        }
        const int first = std::clamp(p.first + random.between(-shift, shift), lowest, highest);
        // The new first frame is the lower bound, so a press never turns inside out: 10-10 with
        // draws of +2 and -1 becomes 12-12, not 12-9.
        const int last = std::clamp(p.last + random.between(-shift, shift), first, highest);
        placed.push_back({p.key, first, last});
    }
    // Old frames are cleared before new ones are set, since a press can overlap its own old place.
    // Only its own key's bit changes; other keys held then stay.
    for (const std::size_t i : moved)
        for (int t = presses[i].first; t <= presses[i].last; ++t)
            keys[std::size_t(t)] = Keys(keys[std::size_t(t)] & ~presses[i].key);
    for (const Span& s : placed)
        for (int t = s.first; t <= s.last; ++t)
            keys[std::size_t(t)] = Keys(keys[std::size_t(t)] | s.key);
}

}  // namespace fieldcheck
