// The one character the user steers: a 16 x 16 body that walks in the
// direction last chosen (releasing the buttons keeps it), jumps, rides
// conveyors and ice, drops through platforms, takes items and spikes, and
// steers the camera. Its tuning constants are in player_tuning.h.
#pragma once

#include "dir_ovir/world/field.h"
#include "dir_ovir/world/vec2d.h"

#include <cstdint>

class GameMain;
class PlayerData;

enum PlayerState : std::int32_t {
    Ready = 0,    // the pause before play; nothing moves
    Playing = 1,
    ItemGet = 2,  // play stopped while a taken item's message is shown
    Damaged = 3,  // after a hit: moves, but neither hurt nor taking items
    Dead = 4,     // still falls; the jump button ends the game
};

// Everything of the character that a frame of play can change, as one value:
// the route finder saves and restores it whole, the benchmarks set up and
// restore their frames with it, and the replay trace prints from it. A field
// added here is saved and restored everywhere without another line; only the
// trace names each field it prints.
struct PlayerMotion {
    std::int32_t life = 0;
    std::int32_t airJumps = 0;  // mid-air jumps since landing; -1 after a hit
    std::int32_t frameCount = 0;
    Vec2D position{0.0f, 0.0f};  // top-left corner of the body, world pixels
    Vec2D velocity{0.0f, 0.0f};  // pixels per frame
    std::int32_t direction = 0;  // -1 left, 0 none, +1 right
    PlayerState state = Ready;
    TileCode lastItem = Empty;   // the item taken last
    std::int32_t stateTimer = 0;
};

// The character's moving state is its PlayerMotion part; the rest are the
// references to the scene, the map and the run's record.
class Player : public PlayerMotion {
public:
    // Resets the record, takes the start from the map, puts the camera on the
    // body and starts the play music. The scene must hold its record, map and
    // camera already.
    explicit Player(GameMain& game);

    // One frame, by state.
    void move();
    void updateBody();
    void waitItemMessage();
    void handleInput();
    void touchTiles();

    // Collision probes on the four cells the body can overlap.
    std::int32_t groundType() const;
    bool onGround() const;
    bool canDropThrough() const;
    bool headRowBlocked() const;
    bool hitCeiling() const;
    bool hitWallLeft() const;
    bool hitWallRight() const;
    void stopAtRightWall();
    void stopAtLeftWall();
    void stopAtCeiling();
    std::int32_t tileX() const;
    std::int32_t tileY() const;
    std::int32_t subX() const;
    std::int32_t subY() const;

    void draw();

    // The moving state, to read or to restore whole (motion() = saved).
    PlayerMotion& motion() { return *this; }
    const PlayerMotion& motion() const { return *this; }

    Field& field;
    GameMain& game;
    PlayerData& playerData;

private:
    void collide();
    void land();
    void drive();
    void followWithCamera();
    void takeItem(int x, int y);
    void takeHit();
    void heal();
};
