#include "dir_ovir/scenes/title_main.h"

#include "dir_ovir/flow/buttons.h"
#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/random.h"
#include "dir_ovir/flow/resource_keys.h"
#include "dir_ovir/flow/sheet_draw.h"
#include "dir_ovir/scenes/scene_rules.h"
#include "yarn/yarn.h"

namespace {
constexpr int kShakeEvery = 5;  // frames between new offsets
}  // namespace

using scene_rules::kPressAfter;
using namespace screen_layout;

TitleMain::TitleMain()
{
    Yarn_stopBgm(0);  // whatever was playing or fading stops at once
}

void TitleMain::move()
{
    ++clock;
    if (clock % kShakeEvery == 0) {
        // (r / 11) mod 5 - 3: each offset is one of -3..1, so the line sits on
        // average a pixel up and to the left of its place.
        shakeX = static_cast<std::int32_t>((nextRandom() / 11u) % 5u) - 3;
        shakeY = static_cast<std::int32_t>((nextRandom() / 11u) % 5u) - 3;
    }
    if (jumpPushed() && clock > kPressAfter)
        setNext(SceneOpening);
}

void TitleMain::draw()
{
    fillWindow(kWhite);
    drawSheetRect(kMsgPicture, msg_sheet::kTitle, kTitleAt.x, kTitleAt.y);
    drawSheetRect(kMsgPicture, msg_sheet::kPressLine, kPressLineAt.x + shakeX, kPressLineAt.y + shakeY);
}
