#include "dir_ovir/scenes/ending_main.h"

#include "dir_ovir/flow/buttons.h"
#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/opening_main.h"
#include "yarn/yarn.h"

#include <string>

namespace {
constexpr int kFastForward = 5;
constexpr int kPressAfter = 5;
constexpr int kLastRow = 1328;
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
        Yarn_draw("msg", 32, 240 - clock / 3, 0, 576, 256, 1088);
        return;
    }
    Yarn_draw("msg", 32, 40, 0, 1664, 256, 160);
    Yarn_drawText(std::to_string(playerData.itemCount()) + " / 20", 135, 107, 255);
    Yarn_drawText(std::to_string(playerData.playSeconds), 153, 146, 255);
}
