// The character and the play display over the map: hearts, item markers, the
// sliding item message and the banners.
#include "dir_ovir/flow/resource_keys.h"
#include "dir_ovir/flow/sheet_draw.h"
#include "dir_ovir/player/player.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/player/player_tuning.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/world/field.h"
#include "yarn/yarn.h"

using namespace tuning;
using namespace screen_layout;

namespace {
constexpr int kAnimationStep = 6;  // frames per walking or dying picture
constexpr int kBlinkPeriod = 10;   // five frames shown, five hidden
constexpr int kHearts = kFullLife / kHeartLife;
}  // namespace

void Player::draw()
{
    const Vec2D screen = game.view.toScreen(position);
    const int sx = static_cast<int>(screen.x);
    const int sy = static_cast<int>(screen.y);

    if (state == Dead) {
        const int n = (frameCount / kAnimationStep) % tuk_sheet::kDeadFrames;
        drawSheetRect(kTukPicture, tuk_sheet::dead(n), sx, sy);
    } else if (!(state == Damaged && frameCount % kBlinkPeriod >= kBlinkPeriod / 2)) {
        const int f = onGround() ? (frameCount / kAnimationStep) % tuk_sheet::kWalkFrames : 0;
        drawSheetRect(kTukPicture, tuk_sheet::walking(direction >= 0, f), sx, sy);
    }

    // With less than two whole hearts left the whole row blinks.
    if (!(life < 2 * kHeartLife && frameCount % kBlinkPeriod < kBlinkPeriod / 2)) {
        for (int i = 0; i < kHearts; ++i) {
            const bool full = life >= kHeartLife * (i + 1);
            const SheetPoint at = heartAt(i);
            drawSheetRect(kTukPicture, full ? tuk_sheet::kFullHeart : tuk_sheet::kEmptyHeart, at.x, at.y);
        }
    }

    for (int k = KeyItemA; k < HiddenItem; ++k) {
        const SheetRect& marker = playerData.items[k] ? tuk_sheet::kMarkerTaken : tuk_sheet::kMarkerOpen;
        const SheetPoint at = itemMarkerAt(k);
        drawSheetRect(kTukPicture, marker, at.x, at.y);
    }

    if (state == ItemGet) {
        // The message drops in from above and comes to rest at stateTimer 10.
        const int d = kMessageLockFrames - stateTimer;
        const int top = kItemFrameRestY - d * d;
        const SheetRect& frame = kItemFrame;
        const int border = kItemFrameBorder;
        drawSheetRect(kMsgPicture, msg_sheet::itemMessage(lastItem), kItemPanelBelowFrame.x, top + kItemPanelBelowFrame.y);
        fillWindowRect({frame.x, top, frame.w, frame.h}, kBlack);
        fillWindowRect({frame.x + border, top + border, frame.w - 2 * border, frame.h - 2 * border}, kWhite);
        drawSheetRect(kFieldPicture, field_sheet::tile(lastItem), frame.x + kItemTileInFrame.x, top + kItemTileInFrame.y);
    } else if (state == Ready) {
        drawSheetRect(kMsgPicture, msg_sheet::kReadyBanner, kBannerAt.x, kBannerAt.y);
    } else if (state == Dead) {
        drawSheetRect(kMsgPicture, msg_sheet::kDeathBanner, kBannerAt.x, kBannerAt.y);
    }
}
