// How the body finds out what lies around it and is put back out of solid
// cells: a fixed set of probes on the four cells it can overlap, with pixel
// margins, then a snap to the cell grid. Moves are small (a free fall is the
// fastest), so the body never crosses a whole cell in one frame.
#include "dir_ovir/flow/buttons.h"
#include "dir_ovir/player/player.h"
#include "dir_ovir/player/player_tuning.h"
#include "dir_ovir/world/field.h"

static_assert(tuning::kFallSpeedLimit + tuning::kGravity < kCellSize, "a free fall crosses less than a cell a frame");

namespace {
// A floor carries the body only when the body overlaps it by more than this.
constexpr int kFloorOverlap = 2;
// The feet may sink this many whole pixels into a floor and still stand.
constexpr int kFloorSink = 4;
// The head counts as in a ceiling only while at most this deep in its row.
constexpr int kCeilingDepth = 8;
// The feet row counts as wall only with the feet this far into it.
constexpr int kWallFeetDepth = 2;
}  // namespace

std::int32_t Player::tileX() const
{
    return static_cast<std::int32_t>(position.x / float(kCellSize));
}

std::int32_t Player::tileY() const
{
    return static_cast<std::int32_t>(position.y / float(kCellSize));
}

std::int32_t Player::subX() const
{
    return static_cast<std::int32_t>(position.x) % kCellSize;
}

std::int32_t Player::subY() const
{
    return static_cast<std::int32_t>(position.y) % kCellSize;
}

bool Player::onGround() const
{
    if (subY() > kFloorSink)
        return false;
    if (field.isFloor(tileX(), tileY() + 1) && subX() < kCellSize - kFloorOverlap)
        return true;
    return field.isFloor(tileX() + 1, tileY() + 1) && subX() > kFloorOverlap;
}

// The body stands, and every cell that carries it is a platform.
bool Player::canDropThrough() const
{
    if (!onGround())
        return false;
    if (field.isSolid(tileX(), tileY() + 1) && subX() < kCellSize - kFloorOverlap)
        return false;
    return !(field.isSolid(tileX() + 1, tileY() + 1) && subX() > kFloorOverlap);
}

bool Player::hitCeiling() const
{
    if (subY() < kCeilingDepth)
        return false;
    if (field.isSolid(tileX(), tileY()) && subX() < kCellSize - kFloorOverlap)
        return true;
    return field.isSolid(tileX() + 1, tileY()) && subX() > kFloorOverlap;
}

bool Player::headRowBlocked() const
{
    if (subY() < kCeilingDepth)
        return false;
    return field.isSolid(tileX(), tileY()) && field.isSolid(tileX() + 1, tileY());
}

bool Player::hitWallLeft() const
{
    return field.isSolid(tileX(), tileY()) ||
           (field.isSolid(tileX(), tileY() + 1) && subY() > kWallFeetDepth);
}

bool Player::hitWallRight() const
{
    return field.isSolid(tileX() + 1, tileY()) ||
           (field.isSolid(tileX() + 1, tileY() + 1) && subY() > kWallFeetDepth);
}

std::int32_t Player::groundType() const
{
    if (!onGround())
        return 0;
    const int left = tileX(), right = tileX() + 1, feet = tileY() + 1;
    const bool mostlyLeft = subX() < kCellSize / 2;
    const int first = mostlyLeft ? left : right;
    const int second = mostlyLeft ? right : left;
    return field.isFloor(first, feet) ? field.getTile(first, feet) : field.getTile(second, feet);
}

void Player::stopAtRightWall()
{
    position.x = float(kCellSize * tileX());
    velocity.x = 0.0f;
}

void Player::stopAtLeftWall()
{
    position.x = float(kCellSize * (tileX() + 1));
    velocity.x = 0.0f;
}

void Player::stopAtCeiling()
{
    if (velocity.y < 0.0f)
        velocity.y = 0.0f;
    position.y = float(kCellSize * (tileY() + 1));
}

void Player::land()
{
    if (velocity.y > 0.0f)
        velocity.y = 0.0f;
    position.y = float(kCellSize * tileY());
    airJumps = 0;
}

void Player::collide()
{
    // A body moving up is never landed, so it passes up through a platform;
    // jump and down together keep it from landing on platforms alone.
    const bool dropping = jumpHeld() && downHeld() && canDropThrough();
    if (onGround() && velocity.y >= 0.0f && !dropping)
        land();

    const bool wallLeft = hitWallLeft() && velocity.x < 0.0f;
    const bool wallRight = hitWallRight() && velocity.x > 0.0f;
    const bool ceiling = hitCeiling() && velocity.y <= 0.0f;

    if (ceiling && !wallLeft && !wallRight) {
        stopAtCeiling();
    } else if (wallLeft && !ceiling) {
        stopAtLeftWall();
    } else if (wallRight && !ceiling) {
        stopAtRightWall();
    } else if (ceiling && wallRight) {
        // A corner: pushed sideways when deeper in the wall's column than in
        // the head row, put below the ceiling otherwise; a ceiling across the
        // whole width always wins.
        if (headRowBlocked() || subX() <= subY())
            stopAtCeiling();
        else
            stopAtRightWall();
    } else if (ceiling && wallLeft) {
        if (headRowBlocked() || subY() >= kCellSize - subX())
            stopAtCeiling();
        else
            stopAtLeftWall();
    }
}
