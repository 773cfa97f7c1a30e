#include "tools/fieldcheck/press_widening.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fieldcheck {

namespace {

constexpr int kMostShift = 6;
constexpr int kMostReplans = 4;  // for each press
constexpr int kLandingGap = 3;   // frames between a landing and the next press
constexpr int kMostDrops = 6;    // tight presses tried without, for each leg
// The room a press should have either way: the shipped window, and a frame
// to spare.
constexpr int kWanted = (kPressWindowNeeded - 1) / 2 + 1;

// A fresh press of jump alone (jump + down drops through a platform).
bool isPress(const std::vector<Keys>& f, int k)
{
    return k >= 0 && k < int(f.size()) && (f[std::size_t(k)] & KeyJump) && !(f[std::size_t(k)] & KeyDown) &&
           (k == 0 || !(f[std::size_t(k) - 1] & KeyJump));
}

int room(const PressWindow& w)
{
    return std::min(w.early, w.late);
}

// The room a press measured as `w` would have moved alone by `shift` frames.
int roomShifted(const PressWindow& w, int shift)
{
    return std::min(w.early + shift, w.late - shift);
}

// The keys of the frame at k without its jump or drop: walking on.
Keys walkKeys(const std::vector<Keys>& frames, int k)
{
    return Keys(frames[std::size_t(k)] & ~(KeyJump | KeyDown));
}

// Where a hop comes down: the frame, the body's x and its row.
struct HopLanding {
    int frame;
    float x;
    int row;
};

// Widens the presses of one leg, each in turn; keeps what all of them share:
// the leg, the spike hits it takes, and how many presses it has tried without.
class PressWidener {
public:
    PressWidener(const Leg& leg, const Replan& replan, int hits) : leg_(leg), replan_(replan), hits_(hits) {}

    int spaceFromLanding(std::vector<Keys>& frames, int k) const;
    bool dropPress(std::vector<Keys>& frames, int k);
    struct Shifted {
        int at;    // where the press now is
        int room;  // its room either way
    };
    Shifted shiftPress(std::vector<Keys>& frames, int k, const PressWindow& here);

private:
    // Whether the leg still takes its item, with no more hits than before.
    bool stillTakes(std::vector<Keys>& frames) const
    {
        int hits = hits_;
        return leg_.takes(frames, hits);
    }
    bool walkInsteadOfHop(const std::vector<Keys>& frames, int k, std::vector<Keys>& without) const;
    HopLanding hopLanding(const std::vector<Keys>& frames, int land) const;
    int walkLength(const std::vector<Keys>& frames, int k, const HopLanding& hop) const;
    bool walkThenReplan(const std::vector<Keys>& frames, int k, int n, std::vector<Keys>& without) const;
    static std::vector<Keys> movedPress(const std::vector<Keys>& frames, int k, int shift, bool alone);
    std::vector<Keys> fit(std::vector<Keys> moved, int at);
    std::vector<Keys> replanAfterLanding(std::vector<Keys> moved, int at) const;

    const Leg& leg_;
    const Replan& replan_;
    const int hits_;
    int drops_ = 0;
    int replans_ = 0;  // for the press being shifted
};

// A press right after the landing before it would, if that jump came a frame
// later, come in mid-air: a second jump. It gets a few frames of walking
// first. Gives where the press now is.
int PressWidener::spaceFromLanding(std::vector<Keys>& frames, int k) const
{
    const int from = std::max(0, k - 1 - kPressReach * 8);
    int previous = -1;
    for (int j = k - 1; j >= from && previous < 0; --j)
        if (isPress(frames, j))
            previous = j;
    if (previous < 0)
        return k;
    const int land = leg_.landingOf(frames, previous);
    const int gap = land < 0 ? kPressReach : k - land;
    if (gap < 0 || gap > kLandingGap)
        return k;
    const int wait = kLandingGap + 1 - gap;
    std::vector<Keys> moved = frames;
    moved.insert(moved.begin() + k, std::size_t(wait), Keys(frames[std::size_t(k)] & ~KeyJump));
    if (!stillTakes(moved))
        return k;
    frames = std::move(moved);
    return k + wait;
}

// A tight press the leg does without (a hop along a flat floor, one the
// search tried on its way) goes; the leg walks on instead. True when it went.
bool PressWidener::dropPress(std::vector<Keys>& frames, int k)
{
    if (drops_ >= kMostDrops)
        return false;
    std::vector<Keys> without = frames;
    for (int t = k; t < int(without.size()) && (without[std::size_t(t)] & KeyJump); ++t)
        without[std::size_t(t)] = Keys(without[std::size_t(t)] & ~KeyJump);
    const bool takes = stillTakes(without) || walkInsteadOfHop(frames, k, without);
    ++drops_;
    if (takes)
        frames = std::move(without);
    return takes;
}

// A hop that comes down on the row it left: walk to where it lands and go on
// from there with the rest as it was, or with the rest searched afresh.
bool PressWidener::walkInsteadOfHop(const std::vector<Keys>& frames, int k, std::vector<Keys>& without) const
{
    const int land = leg_.landingOf(frames, k);
    if (land <= k)
        return false;
    const HopLanding hop = hopLanding(frames, land);
    const int n = walkLength(frames, k, hop);
    if (n <= 0)
        return false;
    for (int steps = n; steps <= n + 1; ++steps) {
        std::vector<Keys> walked(frames.begin(), frames.begin() + k);
        walked.insert(walked.end(), std::size_t(steps), walkKeys(frames, k));
        walked.insert(walked.end(), frames.begin() + land + 1, frames.end());
        if (stillTakes(walked)) {
            without = std::move(walked);
            return true;
        }
    }
    return walkThenReplan(frames, k, n, without);
}

HopLanding PressWidener::hopLanding(const std::vector<Keys>& frames, int land) const
{
    leg_.playFirst(frames, land + 1);
    const Player& p = leg_.session.player();
    return {land, p.position.x, p.tileY()};
}

// Frames of walking from frame k on the hop's row that come closest to where
// the hop lands (within 24 pixels), or -1.
int PressWidener::walkLength(const std::vector<Keys>& frames, int k, const HopLanding& hop) const
{
    leg_.playFirst(frames, k);
    Player& p = leg_.session.player();
    const int row = p.tileY();
    const Keys walk = walkKeys(frames, k);
    int bestN = -1;
    float bestD = 24.0f;
    for (int n = 1; row == hop.row && n <= 2 * (hop.frame - k) + 30 && p.state == Playing; ++n) {
        leg_.session.frame(walk);
        if (p.tileY() != row || !p.onGround())
            break;
        const float d = std::fabs(p.position.x - hop.x);
        if (d < bestD) {
            bestD = d;
            bestN = n;
        }
    }
    return bestN;
}

// The rest no longer fits the walk: search it afresh from there.
bool PressWidener::walkThenReplan(const std::vector<Keys>& frames, int k, int n, std::vector<Keys>& without) const
{
    std::vector<Keys> walked(frames.begin(), frames.begin() + k);
    walked.insert(walked.end(), std::size_t(n), walkKeys(frames, k));
    leg_.playFirst(walked, int(walked.size()));
    std::vector<Keys> rest;
    if (leg_.session.player().state != Playing || !replan_(rest))
        return false;
    walked.insert(walked.end(), rest.begin(), rest.end());
    if (!stillTakes(walked))
        return false;
    without = std::move(walked);
    return true;
}

// Moves the press at k by `shift` frames, where the room it would have there
// alone beats what it has: alone or with all that follows it. Gives where it
// ends up and its room; the frames are changed only when it moved.
PressWidener::Shifted PressWidener::shiftPress(std::vector<Keys>& frames, int k, const PressWindow& here)
{
    replans_ = 0;
    // Shifts by the room the press alone would have there, most first.
    std::vector<int> shifts;
    for (int c = -kMostShift; c <= kMostShift; ++c)
        if (c != 0 && roomShifted(here, c) > room(here))
            shifts.push_back(c);
    std::stable_sort(shifts.begin(), shifts.end(),
                     [&](int x, int y) { return roomShifted(here, x) > roomShifted(here, y); });
    std::vector<Keys> best;
    Shifted result{k, room(here)};
    for (const int c : shifts) {
        if (result.room >= kWanted)
            break;
        for (int alone = 0; alone < 2 && result.room < kWanted; ++alone) {
            std::vector<Keys> moved = movedPress(frames, k, c, alone != 0);
            if (moved.empty())
                continue;
            moved = fit(std::move(moved), k + c);
            if (moved.empty())
                continue;
            const PressWindow w = leg_.pressWindow(moved, k + c);
            if (room(w) > result.room) {
                result = {k + c, room(w)};
                best = std::move(moved);
            }
        }
    }
    if (!best.empty())
        frames = std::move(best);
    return result;
}

// The frames with the press at k moved by `shift`: alone, or with a run-up
// made longer (shift > 0) or shorter (where the run-up holds the same keys);
// empty where it cannot move so.
std::vector<Keys> PressWidener::movedPress(const std::vector<Keys>& frames, int k, int shift, bool alone)
{
    const Keys runUp = Keys(frames[std::size_t(k)] & ~KeyJump);
    const int at = k + shift;
    std::vector<Keys> moved = frames;
    if (alone) {
        if (at < 1 || at + 1 >= int(frames.size()))
            return {};
        bool clear = true;
        for (int t = std::min(k, at) - 1; clear && t <= std::max(k, at) + 1; ++t)
            clear = t == k || !(frames[std::size_t(t)] & KeyJump);
        if (!clear)
            return {};
        moved[std::size_t(k)] = Keys(moved[std::size_t(k)] & ~KeyJump);
        moved[std::size_t(at)] = Keys(moved[std::size_t(at)] | KeyJump);
    } else if (shift > 0) {
        moved.insert(moved.begin() + k, std::size_t(shift), runUp);
    } else {
        bool same = at >= 1;
        for (int t = at; same && t < k; ++t)
            same = frames[std::size_t(t)] == runUp;
        if (!same)
            return {};
        moved.erase(moved.begin() + at, moved.begin() + k);
    }
    return moved;
}

// The leg with the press moved, replanned after its landing where the old
// rest no longer takes the item; empty when neither works.
std::vector<Keys> PressWidener::fit(std::vector<Keys> moved, int at)
{
    if (stillTakes(moved))
        return moved;
    if (replans_++ >= kMostReplans)
        return {};
    return replanAfterLanding(std::move(moved), at);
}

std::vector<Keys> PressWidener::replanAfterLanding(std::vector<Keys> moved, int at) const
{
    leg_.playFirst(moved, at + 1);
    Player& p = leg_.session.player();
    int t = at + 1;
    bool left = false;
    for (; t < int(moved.size()); ++t) {
        if (p.state != Playing)
            return {};
        const bool stands = p.onGround() && p.velocity.y == 0.0f;
        if (stands && left)
            break;
        left = left || !stands;
        leg_.session.frame(moved[std::size_t(t)]);
    }
    std::vector<Keys> rest;
    if (t >= int(moved.size()) || !replan_(rest))
        return {};
    moved.resize(std::size_t(t));
    moved.insert(moved.end(), rest.begin(), rest.end());
    return stillTakes(moved) ? moved : std::vector<Keys>{};
}

}  // namespace

void widenPresses(const Leg& leg, std::vector<Keys>& frames, const Replan& replan, bool verbose,
                  std::size_t offset)
{
    int hits = -1;
    if (!leg.takes(frames, hits))
        return;
    PressWidener widener(leg, replan, hits);
    for (int k = 0; k < int(frames.size()); ++k) {
        if (!isPress(frames, k))
            continue;
        k = widener.spaceFromLanding(frames, k);
        const PressWindow here = leg.pressWindow(frames, k);
        if (here.early < 0 || room(here) >= kWanted)
            continue;
        if (widener.dropPress(frames, k)) {
            --k;  // what now comes at k is looked at afresh
            continue;
        }
        const PressWidener::Shifted moved = widener.shiftPress(frames, k, here);
        k = moved.at;
        if (verbose && moved.room < (kPressWindowNeeded - 1) / 2)
            std::fprintf(stderr,
                         "fieldcheck: the press at frame %zu has %d frame%s of room either way (%d earlier, %d "
                         "later before moving)\n",
                         offset + std::size_t(k), moved.room, moved.room == 1 ? "" : "s", here.early, here.late);
    }
    leg.rewind();
}

}  // namespace fieldcheck
