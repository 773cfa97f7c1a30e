/*
 * Counts a clock in move() that draw() turns into the strip's height, and asks for the play scene
 * once a press counts or the strip has passed.
 */
#include "dir_ovir/scenes/opening_main.h"

#include "dir_ovir/flow/buttons.h"
#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/resource_keys.h"
#include "dir_ovir/flow/sheet_draw.h"
#include "dir_ovir/scenes/scene_rules.h"
#include "yarn/yarn.h"

using namespace scene_rules;
using screen_layout::kStripX;

namespace {
// The strip has passed once it has risen above this.
constexpr int kLastRow = stripLastRow(msg_sheet::kOpeningStrip);
}  // namespace

OpeningMain::OpeningMain()
{
    Yarn_playBgm(kStoryMusic, -1, 0);
}

void OpeningMain::move()
{
    ++clock;
    if (downHeld())
        clock += kFastForward;
    if ((jumpPushed() && clock > kPressAfter) || stripRisen(clock) > kLastRow) {
        setNext(ScenePlay);
        Yarn_stopBgm(0);
    }
}

void OpeningMain::draw()
{
    fillWindow(kWhite);
    // At clock 30 the strip has risen 10 pixels, so it is drawn at kWindowHeight - 10.
    drawSheetRect(kMsgPicture, msg_sheet::kOpeningStrip, kStripX, kWindowHeight - stripRisen(clock));
}
