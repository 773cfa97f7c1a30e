/*
 * Replays a route into a trace, cuts the trace into legs and plays tries of a single leg.
 * traceFrames advances the session, while cutLegs works from the trace alone. A LegTrial saves the
 * session when it is built, and each tryOnce moves the presses, plays the leg and puts that saved
 * state back. Trace and tries share the rule in standsAfter, which needs the speed one frame
 * later, so play judges landings a frame behind.
 */
#include "tools/fieldcheck/noise_leg.h"

#include "dir_ovir/flow/scene.h"

#include <algorithm>
#include <cmath>

namespace fieldcheck {

std::vector<RouteFrame> traceFrames(GameSession& session, const std::vector<Keys>& frames)
{
    std::vector<RouteFrame> trace;
    Player& p = session.player();
    for (const Keys keys : frames) {
        const PlayerState before = p.state;
        session.frame(keys);
        RouteFrame f;
        f.x = p.position.x;
        f.vy = p.velocity.y;
        f.tileX = p.tileX();
        f.tileY = p.tileY();
        f.onFloor = p.onGround();
        f.hurt = p.state == Damaged || p.state == Dead;
        // Only the change into ItemGet records the item. The frames that follow while the message
        // is open give 0, so cutLegs counts each taking once.
        f.took = before != ItemGet && p.state == ItemGet ? p.lastItem : 0;
        f.closesMessage = before == ItemGet && p.state != ItemGet;
        trace.push_back(f);
        // The check follows the push, so the frame that asks for the ending or kills the body is
        // still in the trace. The trace can therefore be shorter than the recording.
        if (session.game().next == SceneEnding || p.state == Dead)
            break;
    }
    return trace;
}

bool groundAt(const std::vector<RouteFrame>& trace, int t)
{
    const std::size_t i = std::size_t(t);
    return standsAfter(trace[i].vy, trace[i].onFloor, i + 1 < trace.size() ? trace[i + 1].vy : 0.0f);
}

std::vector<Leg> cutLegs(const std::vector<RouteFrame>& trace)
{
    const int n = int(trace.size());
    std::vector<bool> ground(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t)
        ground[std::size_t(t)] = groundAt(trace, t);
    // Filled backwards, nextItem holds at each frame the item taken there or next after it. With
    // item 7 taken in frame 3 of five, it is 7 for frames 0 to 3 and 0 after, while held is 0 up
    // to frame 3 and 1 from frame 4.
    std::vector<std::int32_t> nextItem(std::size_t(n) + 1, 0);
    std::vector<int> held(std::size_t(n) + 1, 0);  // items taken before each frame
    for (std::size_t t = 0; t < std::size_t(n); ++t)
        held[t + 1] = held[t] + (trace[t].took != 0);
    for (std::size_t t = std::size_t(n); t-- > 0;)
        nextItem[t] = trace[t].took ? trace[t].took : nextItem[t + 1];
    std::vector<Leg> legs;
    for (int t = 0; t + 1 < n;) {
        if (!ground[std::size_t(t)] || ground[std::size_t(t) + 1]) {
            ++t;
            continue;
        }
        // A hop shorter than kLegAirFrames does not end the leg.
        int air = 0, u = t + 1;
        // Ground after a short hop only restarts the count. Take-off at 20, air 21-25, ground 26,
        // air 27-36 and ground 37 make one leg from 20 to 37.
        for (; u < n; ++u) {
            if (!ground[std::size_t(u)])
                ++air;
            else if (air >= kLegAirFrames)
                break;
            else
                air = 0;
        }
        // A take-off that finds no such landing before the trace ends makes no leg.
        if (u >= n)
            break;
        Leg leg;
        leg.index = int(legs.size()) + 1;
        leg.first = t;
        leg.last = u;
        leg.cellX = trace[std::size_t(t)].tileX;
        leg.cellY = trace[std::size_t(t)].tileY;
        leg.nextItem = nextItem[std::size_t(t)];
        leg.itemsHeld = held[std::size_t(t)];
        legs.push_back(leg);
        // The scan goes on from the landing frame itself, as it may also be the next take-off.
        t = u;
    }
    return legs;
}

// The snapshot and the tiles are taken here, so the session must already stand at the start frame.
// That lies `shift` frames before the leg (97 for a leg from 100 and a shift of 3), as the first
// press may move that much earlier.
LegTrial::LegTrial(GameSession& session, const std::vector<Keys>& frames, const std::vector<RouteFrame>& trace,
                   const std::vector<Press>& presses, const Leg& leg, int shift)
    : session_(session), frames_(frames), trace_(trace), presses_(presses), leg_(leg), shift_(shift),
      from_(startFrame(leg, shift)), until_(std::min(int(trace.size()) - 1, leg.last + kLegLandLate)),
      moved_(movedPresses(presses, leg.first, leg.last)), start_(session.save()), tiles_(session.field().tiles)
{
    const int end = std::min(int(trace.size()) - 1, leg.last + kLegGroundFrames);
    for (int u = leg.last; u <= end; ++u)
        if (groundAt(trace, u))
            ground_.push_back(trace[std::size_t(u)]);
}

LegTrial::Try LegTrial::tryOnce(NoiseRandom& random)
{
    // shiftPresses edits the keys in place, so each try starts from a fresh copy of the recording.
    keys_ = frames_;
    shiftPresses(keys_, presses_, moved_, shift_, random);
    const Try result = play(keys_);
    session_.restore(start_);
    session_.field().tiles = tiles_;
    return result;
}

bool LegTrial::onRouteGround(const Player& p) const
{
    for (const RouteFrame& g : ground_)
        if (g.tileY == p.tileY() && std::fabs(g.x - p.position.x) <= kLegGroundReach)
            return true;
    return false;
}

// Plays the try from the leg's start. Whether the body stood after a frame is
// known one frame later (its speed then must not point down), so each step
// first judges the frame before, then what this frame did.
LegTrial::Try LegTrial::play(const std::vector<Keys>& keys)
{
    Player& p = session_.player();
    Try result;
    // One frame past until_ is played, because a landing in until_ itself is only known from the
    // speed after it.
    const int last = std::min(until_ + 1, int(keys.size()) - 1);
    bool left = false;    // the body has been off the ground since the leg's first frame
    bool judged = false;  // a frame before this one was played
    float vyBefore = 0;
    bool floorBefore = false, nearBefore = false;
    for (int t = from_; t <= last; ++t) {
        const PlayerState was = p.state;
        session_.frame(keys[std::size_t(t)]);
        if (judged && t - 1 > leg_.first) {
            // Standing near the route's ground counts once the body has left the ground or the
            // route's own landing frame is reached. For a leg from 100 to 180, landings from frame
            // 120 to 240 count, if the trace runs that long.
            if (!standsAfter(vyBefore, floorBefore, p.velocity.y))
                left = true;
            else if (nearBefore && (left || t - 1 >= leg_.last) && t - 1 >= leg_.last - kLegLandLate) {
                result.landed = true;
                return result;
            }
        }
        // The extra frame only settles the landing before it; an item or a hit in it does not
        // count.
        if (t > until_)
            break;
        if (was != ItemGet && p.state == ItemGet) {
            result.landed = p.lastItem == leg_.nextItem;
            return result;
        }
        // A hit counts against the try where the route is not hurt itself.
        const bool hit = was == Playing && (p.state == Damaged || p.state == Dead);
        // Noted before the route is consulted: a hit the route takes in the same frame is reported
        // too, but the try plays on unless the body is dead.
        result.hitSpikes = result.hitSpikes || hit;
        const bool routeHurt = std::size_t(t) < trace_.size() && trace_[std::size_t(t)].hurt;
        if (p.state == Dead || (hit && !routeHurt))
            return result;
        judged = true;
        vyBefore = p.velocity.y;
        floorBefore = p.onGround();
        nearBefore = onRouteGround(p);
    }
    return result;
}

}  // namespace fieldcheck
