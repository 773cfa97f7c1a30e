// The character and the play display over the map: hearts, item markers, the
// sliding item message and the banners.
#include "dir_ovir/flow/sheet_draw.h"
#include "dir_ovir/player/player.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/player/player_tuning.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/world/field.h"
#include "yarn/yarn.h"

using namespace tuning;

namespace {
constexpr int kAnimationStep = 6;  // frames per walking or dying picture
constexpr int kBlinkPeriod = 10;   // five frames shown, five hidden
}  // namespace

void Player::draw()
{
    const Vec2D screen = game.view.toScreen(position);
    const int sx = static_cast<int>(screen.x);
    const int sy = static_cast<int>(screen.y);

    if (state == Dead) {
        const int n = (frameCount / kAnimationStep) % tuk_sheet::kDeadFrames;
        drawSheetRect("tuk", tuk_sheet::dead(n), sx, sy);
    } else if (!(state == Damaged && frameCount % kBlinkPeriod >= kBlinkPeriod / 2)) {
        const int f = onGround() ? (frameCount / kAnimationStep) % tuk_sheet::kWalkFrames : 0;
        drawSheetRect("tuk", tuk_sheet::walking(direction >= 0, f), sx, sy);
    }

    // With less than two whole hearts left the whole row blinks.
    if (!(life < 2 * kHeartLife && frameCount % kBlinkPeriod < kBlinkPeriod / 2)) {
        for (int i = 0; i < 3; ++i) {
            const bool full = life >= kHeartLife * (i + 1);
            drawSheetRect("tuk", full ? tuk_sheet::kFullHeart : tuk_sheet::kEmptyHeart, tuk_sheet::kCell * i, 0);
        }
    }

    for (int k = KeyItemA; k < HiddenItem; ++k) {
        const SheetRect& marker = playerData.items[k] ? tuk_sheet::kMarkerTaken : tuk_sheet::kMarkerOpen;
        drawSheetRect("tuk", marker, kWindowWidth - marker.w * (HiddenItem - k), 0);
    }

    if (state == ItemGet) {
        // The panel drops in from above and comes to rest at stateTimer 10.
        const int d = kMessageLockFrames - stateTimer;
        const int u = 72 - d * d;
        drawSheetRect("msg", msg_sheet::itemMessage(lastItem), 32, u + 24);
        Yarn_fillRect(144, u - 24, 32, 32, 0, 0, 0);
        Yarn_fillRect(146, u - 22, 28, 28, 255, 255, 255);
        drawSheetRect("field", field_sheet::tile(lastItem), 152, u - 16);
    } else if (state == Ready) {
        drawSheetRect("msg", msg_sheet::kReadyBanner, 32, 64);
    } else if (state == Dead) {
        drawSheetRect("msg", msg_sheet::kDeathBanner, 32, 64);
    }
}
