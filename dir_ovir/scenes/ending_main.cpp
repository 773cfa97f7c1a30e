#include "dir_ovir/scenes/ending_main.h"

#include "dir_ovir/flow/buttons.h"
#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/sheet_draw.h"
#include "dir_ovir/player/player_data.h"
#include "yarn/yarn.h"

#include <string>

namespace {
constexpr int kFastForward = 5;
constexpr int kPressAfter = 5;
constexpr int kLastRow = stripLastRow(msg_sheet::kEndingStrip);
constexpr int kStripX = 32;
constexpr SheetPoint kPanelAt{32, 40};
constexpr int kFadeOutMs = 5000;
}  // namespace

EndingMain::EndingMain(PlayerData& data) : playerData(data)
{
    Yarn_playBgm(kStoryMusic, -1, 0);
}

void EndingMain::move()
{
    ++clock;
    if (phase == 0) {
        if (downHeld())
            clock += kFastForward;
        if ((jumpPushed() && clock > kPressAfter) || clock / 3 > kLastRow) {
            // The panel starts its own count, so the skip press cannot also
            // leave it.
            clock = 0;
            phase = 1;
            Yarn_stopBgm(kFadeOutMs);
        }
        return;
    }
    if (jumpPushed() && clock > kPressAfter)
        setNext(SceneTitle);
}

void EndingMain::draw()
{
    Yarn_fillRect(0, 0, kWindowWidth, kWindowHeight, 255, 255, 255);
    if (phase == 0) {
        drawSheetRect("msg", msg_sheet::kEndingStrip, kStripX, kWindowHeight - clock / 3);
        return;
    }
    drawSheetRect("msg", msg_sheet::kResultPanel, kPanelAt.x, kPanelAt.y);
    const SheetPoint count = msg_sheet::kResultCountPen, time = msg_sheet::kResultTimePen;
    Yarn_drawText(std::to_string(playerData.itemCount()) + " / 20", kPanelAt.x + count.x,
                  kPanelAt.y + count.y, 255);
    Yarn_drawText(std::to_string(playerData.playSeconds), kPanelAt.x + time.x, kPanelAt.y + time.y, 255);
}
