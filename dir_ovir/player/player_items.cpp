// What touching the map does: items are taken, spikes hurt, and lost hearts
// come back by themselves.
#include "dir_ovir/flow/buttons.h"
#include "dir_ovir/flow/resource_keys.h"
#include "dir_ovir/player/player.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/player/player_tuning.h"
#include "dir_ovir/world/field.h"
#include "yarn/yarn.h"

using namespace tuning;

// The right column and the feet row are looked at even when the body is
// aligned with the grid: standing on a spike hurts, and an item in the cell
// just right of an aligned body is taken. The first cell in the order decides.
void Player::touchTiles()
{
    for (int i = 0; i <= 1; ++i) {
        for (int j = 0; j <= 1; ++j) {
            const int x = tileX() + i, y = tileY() + j;
            if (field.isItem(x, y)) {
                if (field.canTake(x, y)) {
                    takeItem(x, y);
                    return;
                }
                continue;  // a locked hidden item shields nothing
            }
            if (field.isSpike(x, y)) {
                takeHit();
                return;
            }
        }
    }
}

void Player::takeItem(int x, int y)
{
    state = ItemGet;
    lastItem = static_cast<TileCode>(field.getTile(x, y));
    if (lastItem == JumpItem)
        playerData.extraJumps += 1;
    else
        playerData.items[lastItem] = true;
    field.clearTile(x, y);
    stateTimer = 0;
    Yarn_stopBgm(0);
    Yarn_playWAV(PlayerData::isKeyItem(lastItem) ? kKeyItemSound : kItemSound, 0);
}

void Player::takeHit()
{
    state = Damaged;
    stateTimer = 0;
    life -= kHeartLife;
    velocity.y = kJumpSpeed;  // a hop; the walking goes on
    airJumps = kAirJumpsAfterHit;
    Yarn_playWAV(kDamageSound, 0);
    if (life < kHeartLife) {
        state = Dead;
        direction = 0;
    }
}

void Player::waitItemMessage()
{
    if (stateTimer < kMessageLockFrames) {
        ++stateTimer;  // the message slides in meanwhile
        return;
    }
    if (jumpPushed()) {
        state = Playing;
        Yarn_playBgm(kPlayMusic, -1, 0);
    }
}

// One life point per Playing frame; the sound marks each whole heart regained.
void Player::heal()
{
    if (life >= kFullLife)
        return;
    const std::int32_t old = life;
    ++life;
    if (life / kHeartLife != old / kHeartLife)
        Yarn_playWAV(kHealSound, 0);
}
