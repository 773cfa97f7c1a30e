#include "dir_ovir/scenes/opening_main.h"

#include "dir_ovir/flow/buttons.h"
#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/sheet_draw.h"
#include "yarn/yarn.h"

namespace {
constexpr int kFastForward = 5;   // extra clock per move while down is held
constexpr int kPressAfter = 5;
constexpr int kStripX = 32;
// The strip has passed once clock / 3 is above this.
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
    if ((jumpPushed() && clock > kPressAfter) || clock / 3 > kLastRow) {
        setNext(ScenePlay);
        Yarn_stopBgm(0);
    }
}

void OpeningMain::draw()
{
    Yarn_fillRect(0, 0, kWindowWidth, kWindowHeight, 255, 255, 255);
    drawSheetRect("msg", msg_sheet::kOpeningStrip, kStripX, kWindowHeight - clock / 3);
}
