// The character and the play display over the map: hearts, item markers, the
// sliding item message and the banners.
#include "dir_ovir/player/player.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/player/player_tuning.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/world/field.h"
#include "yarn/yarn.h"

using namespace tuning;

namespace {
constexpr int kSprite = 16;
constexpr int kAnimationStep = 6;  // frames per walking or dying picture
constexpr int kBlinkPeriod = 10;   // five frames shown, five hidden
constexpr int kMarkerWidth = 4, kMarkerHeight = 8;
constexpr int kMessageWidth = 256, kMessageHeight = 96;
constexpr int kBannerHeight = 32;
}  // namespace

void Player::draw()
{
    const Vec2D screen = game.view.toScreen(position);
    const int sx = static_cast<int>(screen.x);
    const int sy = static_cast<int>(screen.y);

    if (state == Dead) {
        const int n = (frameCount / kAnimationStep) % 4;
        Yarn_draw("tuk", sx, sy, kSprite * (n + 2), 0, kSprite, kSprite);
    } else if (!(state == Damaged && frameCount % kBlinkPeriod >= kBlinkPeriod / 2)) {
        const int f = onGround() ? (frameCount / kAnimationStep) % 2 : 0;
        const int row = direction < 0 ? 0 : kSprite;
        Yarn_draw("tuk", sx, sy, kSprite * f, row, kSprite, kSprite);
    }

    // With less than two whole hearts left the whole row blinks.
    if (!(life < 2 * kHeartLife && frameCount % kBlinkPeriod < kBlinkPeriod / 2)) {
        for (int i = 0; i < 3; ++i) {
            const bool full = life >= kHeartLife * (i + 1);
            Yarn_draw("tuk", kSprite * i, 0, full ? 48 : 64, 16, kSprite, kSprite);
        }
    }

    for (int k = KeyItemA; k < HiddenItem; ++k) {
        Yarn_draw("tuk", 320 - kMarkerWidth * (29 - k), 0, playerData.items[k] ? 84 : 80, 16,
                  kMarkerWidth, kMarkerHeight);
    }

    if (state == ItemGet) {
        // The panel drops in from above and comes to rest at stateTimer 10.
        const int d = kMessageLockFrames - stateTimer;
        const int u = 72 - d * d;
        Yarn_draw("msg", 32, u + 24, kMessageWidth, kMessageHeight * (lastItem - JumpItem),
                  kMessageWidth, kMessageHeight);
        Yarn_fillRect(144, u - 24, 32, 32, 0, 0, 0);
        Yarn_fillRect(146, u - 22, 28, 28, 255, 255, 255);
        Yarn_draw("field", 152, u - 16, kSprite * lastItem, 0, kSprite, kSprite);
    } else if (state == Ready) {
        Yarn_draw("msg", 32, 64, 0, 96, kMessageWidth, kBannerHeight);
    } else if (state == Dead) {
        Yarn_draw("msg", 32, 64, 0, 128, kMessageWidth, kBannerHeight);
    }
}
