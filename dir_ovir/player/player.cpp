#include "dir_ovir/player/player.h"

#include "dir_ovir/flow/buttons.h"
#include "dir_ovir/flow/resource_keys.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/player/player_tuning.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/world/field.h"
#include "yarn/yarn.h"

using namespace tuning;

Player::Player(GameMain& owner)
    : field(owner.field),
      game(owner),
      playerData(owner.playerData)
{
    life = kFullLife;
    playerData.reset();
    position = field.findStart();
    game.view.setPosition(position);
    Yarn_playBgm(kPlayMusic, -1, 0);
}

void Player::move()
{
    switch (state) {
    case Ready:
        if (++stateTimer > kPauseFrames)
            state = Playing;
        break;
    case Playing:
        handleInput();
        updateBody();
        heal();  // even when this frame's touch changed the state
        break;
    case ItemGet:
        waitItemMessage();
        if (playerData.hasAllKeyItems() && state != ItemGet)
            game.setNext(SceneEnding);
        break;
    case Damaged:
        handleInput();
        updateBody();
        if (++stateTimer > kPauseFrames)
            state = Playing;
        break;
    case Dead:
        updateBody();
        Yarn_stopBgm(0);
        if (jumpPushed())
            game.setNext(SceneTitle);
        break;
    default:
        break;
    }
}

void Player::handleInput()
{
    // The buttons only choose a direction; releasing them keeps it.
    if (leftHeld())
        direction = -1;
    if (rightHeld())
        direction = +1;
    // With down held the jump button is kept for dropping through platforms.
    if (jumpPushed() && (playerData.extraJumps > airJumps || onGround()) && !downHeld()) {
        velocity.y = kJumpSpeed;
        if (!onGround())
            ++airJumps;  // a jump from the ground is free
        Yarn_playWAV(kJumpSound, 0);
    }
}

void Player::updateBody()
{
    ++frameCount;
    playerData.playSeconds = frameCount / kFramesPerSecond;

    velocity.y = static_cast<float>(velocity.y + kGravity);
    position.add(velocity);
    // Limited after the move, not before it (kFallSpeedLimit).
    if (velocity.y > kFallSpeedLimit)
        velocity.y = kFallSpeedLimit;

    if (state == Playing)
        touchTiles();  // may change the state; the update goes on regardless
    collide();
    drive();
    followWithCamera();
}

// The walking direction sets a target speed; the tile underfoot decides how
// fast the speed follows it. Ice keeps whatever speed the body arrived with.
void Player::drive()
{
    const double vx = velocity.x;
    const int target = kWalkSpeedPerDirection * direction;
    double next;
    switch (groundType()) {
    case 0: next = kAirKeep * vx + kAirTake * target; break;
    case ConveyorLeft: next = kGroundKeep * vx + kGroundTake * (target - kConveyorShift); break;
    case ConveyorRight: next = kGroundKeep * vx + kGroundTake * (target + kConveyorShift); break;
    case Ice: next = vx; break;
    default: next = kGroundKeep * vx + kGroundTake * target; break;
    }
    velocity.x = static_cast<float>(next);
}

// The camera eases a twentieth of the way to a goal that leads the body by
// 30 frames of its horizontal speed.
void Player::followWithCamera()
{
    Vec2D camera = game.view.getPosition();
    camera.x = static_cast<float>(kCameraKeep * camera.x +
                                  kCameraTake * (position.x + kCameraLookAhead * velocity.x));
    camera.y = static_cast<float>(kCameraKeep * camera.y + kCameraTake * position.y);
    game.view.setPosition(camera);
}
