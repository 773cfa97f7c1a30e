/*
 * Runs the ending as two phases on one clock: move() advances it and switches phase, and draw()
 * reads both to place the strip or print the totals from playerData. The clock restarts with the
 * result panel, which stays until a press asks for the title.
 */
#include "dir_ovir/scenes/ending_main.h"

#include "dir_ovir/flow/buttons.h"
#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/resource_keys.h"
#include "dir_ovir/flow/sheet_draw.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/scene_rules.h"
#include "yarn/yarn.h"

#include <string>

using namespace scene_rules;
using screen_layout::kStripX;

namespace {
// The strip has passed once it has risen above this.
constexpr int kLastRow = stripLastRow(msg_sheet::kEndingStrip);
constexpr SheetPoint kPanelAt = screen_layout::kResultPanelAt;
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
        // With the step above, holding down makes six clock steps a frame, so the strip rises two
        // pixels a frame instead of one every three.
        if (downHeld())
            clock += kFastForward;
        if ((jumpPushed() && clock > kPressAfter) || stripRisen(clock) > kLastRow) {
            // The panel starts its own count, so the skip press cannot also
            // leave it.
            clock = 0;
            phase = 1;
            Yarn_stopBgm(kFadeOutMs);
        }
        return;
    }
    // The clock restarted at 0, so a press first counts on the sixth move of this phase.
    if (jumpPushed() && clock > kPressAfter)
        setNext(SceneTitle);
}

void EndingMain::draw()
{
    fillWindow(kWhite);
    if (phase == 0) {
        drawSheetRect(kMsgPicture, msg_sheet::kEndingStrip, kStripX, kWindowHeight - stripRisen(clock));
        return;
    }
    drawSheetRect(kMsgPicture, msg_sheet::kResultPanel, kPanelAt.x, kPanelAt.y);
    const SheetPoint count = msg_sheet::kResultCountPen, time = msg_sheet::kResultTimePen;
    Yarn_drawText(std::to_string(playerData.itemCount()) + " / " + std::to_string(kItemCount), kPanelAt.x + count.x,
                  kPanelAt.y + count.y, 255);
    Yarn_drawText(std::to_string(playerData.playSeconds), kPanelAt.x + time.x, kPanelAt.y + time.y, 255);
}
