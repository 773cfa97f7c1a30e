#include "dir_ovir/scenes/opening_main.h"

#include "dir_ovir/flow/buttons.h"
#include "dir_ovir/flow/game_config.h"
#include "yarn/yarn.h"

namespace {
constexpr int kFastForward = 5;   // extra clock per move while down is held
constexpr int kPressAfter = 5;
constexpr int kLastRow = 656;     // the strip has passed once clock / 3 is above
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
    Yarn_draw("msg", 32, 240 - clock / 3, 0, 160, 256, 416);
}
