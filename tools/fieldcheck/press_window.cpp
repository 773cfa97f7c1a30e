#include "tools/fieldcheck/press_window.h"

#include "dir_ovir/flow/scene.h"
#include "dir_ovir/player/player_tuning.h"

#include <algorithm>
#include <cstdlib>

namespace fieldcheck {

namespace {

// How long after the recording a moved press may come to stand.
constexpr int kLandLate = 60;
// How far from where the recording stands a moved press may.
constexpr int kLandCells = 2;
// A jump that has not come down by then is not followed further.
constexpr int kLongestFlight = 600;

bool standing(Player& p)
{
    return p.onGround() && p.velocity.y == 0.0f;
}

bool hurt(const Player& p)
{
    return p.state == Damaged || p.state == Dead;
}

// A fresh press of jump alone (jump + down drops through a platform).
bool freshJump(const std::vector<Keys>& frames, int k)
{
    const Keys keys = frames[std::size_t(k)];
    return (keys & KeyJump) && !(keys & KeyDown) && (k == 0 || !(frames[std::size_t(k) - 1] & KeyJump));
}

}  // namespace

PressProbe::PressProbe(GameSession& session, const std::vector<Keys>& frames, int from, int press)
    : session_(session), frames_(frames), from_(from), press_(press), start_(session.save()),
      tiles_(session.field().tiles)
{
    Player& p = session_.player();
    const int last = int(frames_.size()) - 1;
    if (press_ < from_ || press_ > last || !freshJump(frames_, press_))
        return;
    int t = from_;
    for (; t < press_; ++t) {
        session_.frame(frames_[std::size_t(t)]);
        hurt_.push_back(hurt(p));
    }
    const bool playing = p.state == Playing;
    pressX_ = p.tileX();
    pressY_ = p.tileY();
    session_.frame(frames_[std::size_t(t)]);
    hurt_.push_back(hurt(p));
    // The jump sets the rising speed, and gravity takes its first share.
    const bool rises = playing && p.state == Playing && p.velocity.y < 0.5f * float(tuning::kJumpSpeed);
    for (++t; rises && t <= last && t <= press_ + kLongestFlight; ++t) {
        const PlayerState before = p.state;
        session_.frame(frames_[std::size_t(t)]);
        hurt_.push_back(hurt(p));
        if (p.state == Dead || session_.game().next == SceneEnding)
            break;
        if (before != ItemGet && p.state == ItemGet) {
            landItem_ = p.lastItem;
            landFrame_ = t;
            break;
        }
        if (standing(p)) {
            landFrame_ = t;
            landX_ = p.tileX();
            landY_ = p.tileY();
            break;
        }
    }
    jump_ = landFrame_ >= 0;
    // The recording's hurt frames a moved press is compared with.
    // and an item it takes soon after standing, which a moved press may take first.
    for (++t; jump_ && t <= last && t <= landFrame_ + kLandLate; ++t) {
        const PlayerState before = p.state;
        session_.frame(frames_[std::size_t(t)]);
        hurt_.push_back(hurt(p));
        if (before != ItemGet && p.state == ItemGet && soonItem_ == 0)
            soonItem_ = p.lastItem;
    }
    restore();
}

void PressProbe::restore()
{
    session_.restore(start_);
    session_.field().tiles = tiles_;
}

bool PressProbe::lands(int shift)
{
    if (!jump_)
        return false;
    const int moved = press_ + shift;
    const int last = std::min(int(frames_.size()) - 1, landFrame_ + kLandLate);
    if (moved < from_ || moved > last)
        return false;
    Player& p = session_.player();
    bool left = false;  // the body has left the ground since the press
    bool landed = false;
    for (int t = from_; t <= last; ++t) {
        Keys keys = frames_[std::size_t(t)];
        if (t == press_)
            keys = Keys(keys & ~KeyJump);
        if (t == moved)
            keys = Keys(keys | KeyJump);
        const PlayerState before = p.state;
        session_.frame(keys);
        const std::size_t i = std::size_t(t - from_);
        if (p.state == Dead || (hurt(p) && !(i < hurt_.size() && hurt_[i])))
            break;
        if (before != ItemGet && p.state == ItemGet) {
            landed = p.lastItem == landItem_ || p.lastItem == soonItem_;
            break;
        }
        if (t <= moved)
            continue;
        const bool stands = standing(p);
        if (!stands)
            left = true;
        const bool near = p.tileY() == landY_ && std::abs(p.tileX() - landX_) <= kLandCells;
        if (stands && (left || t >= landFrame_) && landItem_ == 0) {
            landed = near;
            break;
        }
    }
    restore();
    return landed;
}

PressWindow PressProbe::measure()
{
    PressWindow w;
    w.frame = press_;
    w.cellX = pressX_;
    w.cellY = pressY_;
    while (w.early < kPressReach && lands(-(w.early + 1)))
        ++w.early;
    while (w.late < kPressReach && lands(w.late + 1))
        ++w.late;
    return w;
}

std::vector<PressWindow> measurePressWindows(GameSession& session, const std::vector<Keys>& frames)
{
    std::vector<PressWindow> windows;
    std::vector<int> presses;
    for (int k = 0; k < int(frames.size()); ++k)
        if (freshJump(frames, k))
            presses.push_back(k);
    std::size_t next = 0;
    for (int t = 0; t < int(frames.size()); ++t) {
        for (; next < presses.size() && std::max(0, presses[next] - kPressReach) == t; ++next) {
            PressProbe probe(session, frames, t, presses[next]);
            if (probe.isJumpPress())
                windows.push_back(probe.measure());
        }
        session.frame(frames[std::size_t(t)]);
        if (session.game().next == SceneEnding)
            break;
    }
    return windows;
}

}  // namespace fieldcheck
