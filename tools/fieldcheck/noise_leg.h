// A route cut into legs, and the tries of one leg with its presses moved.
//
// A leg runs from the last frame on the ground before a take-off to the next
// frame on the ground that ends at least kLegAirFrames frames in the air
// (shorter hops on the way stay inside the leg). On the ground means no
// vertical speed after that frame and none downwards after the next: a body
// standing is put back on its floor every frame, while the top of a rise and
// a bump on a ceiling also pass through zero but fall on at once. The last
// frame before walking off an edge falls on at once too, so there the body's
// own floor probe says it still stands.
#pragma once

#include "dir_ovir/player/player.h"
#include "tools/fieldcheck/game_session.h"
#include "tools/fieldcheck/noise_press.h"

#include <cstdint>
#include <vector>

namespace fieldcheck {

constexpr int kLegAirFrames = 8;
// A try may land up to this many frames before or after the route does.
constexpr int kLegLandLate = 60;
// The ground a try may land on: where the route stands from its landing to
// this many frames (2 s) after, on the same row and this near (2.5 cells).
constexpr int kLegGroundFrames = 100;
constexpr float kLegGroundReach = 40.0f;

// The body after one frame of the route.
struct RouteFrame {
    float x = 0, vy = 0;
    int tileX = 0, tileY = 0;
    bool onFloor = false;      // the body's floor probe (Player::onGround)
    bool hurt = false;         // Damaged or Dead
    std::int32_t took = 0;     // the item taken in this frame, 0 for none
    bool closesMessage = false;  // this frame's jump closed an item's message
};

// The route replayed from the session's new play scene, up to the frame that
// asks for the ending (or its last frame). The session is left there.
std::vector<RouteFrame> traceFrames(GameSession& session, const std::vector<Keys>& frames);

// Whether the body is on the ground after a frame, from its speed then, its
// floor probe then and its speed after the next frame.
inline bool standsAfter(float vy, bool onFloor, float nextVy)
{
    return vy == 0.0f && (onFloor || nextVy <= 0.0f);
}

// The same after frame t of a trace (its last frame: from that frame alone).
bool groundAt(const std::vector<RouteFrame>& trace, int t);

struct Leg {
    int index = 0;            // from 1, in route order
    int first = 0, last = 0;  // the last frame on the ground before, the landing frame
    int cellX = 0, cellY = 0; // the body's cell in the first frame
    std::int32_t nextItem = 0;  // the item the route takes next from `first`, 0 for none
    int itemsHeld = 0;          // items the route has taken before `first`
};

std::vector<Leg> cutLegs(const std::vector<RouteFrame>& trace);

// The tries of one leg. Built on a session standing just before frame
// startFrame(leg, shift) of the route; each try plays from there and puts the
// session back, map tiles included.
class LegTrial {
public:
    LegTrial(GameSession& session, const std::vector<Keys>& frames, const std::vector<RouteFrame>& trace,
             const std::vector<Press>& presses, const Leg& leg, int shift);
    LegTrial(const LegTrial&) = delete;
    LegTrial& operator=(const LegTrial&) = delete;

    static int startFrame(const Leg& leg, int shift) { return leg.first > shift ? leg.first - shift : 0; }

    struct Try {
        bool landed = false;
        bool hitSpikes = false;  // the body took a spike hit, where the route did or not
    };
    // One try with fresh draws.
    Try tryOnce(NoiseRandom& random);

private:
    bool onRouteGround(const Player& p) const;
    Try play(const std::vector<Keys>& keys);

    GameSession& session_;
    const std::vector<Keys>& frames_;
    const std::vector<RouteFrame>& trace_;
    const std::vector<Press>& presses_;
    const Leg leg_;
    const int shift_, from_, until_;
    std::vector<std::size_t> moved_;
    std::vector<RouteFrame> ground_;  // where the route stands after landing
    GameSnapshot start_;
    decltype(Field::tiles) tiles_;
    std::vector<Keys> keys_;
};

}  // namespace fieldcheck
