// The ending of a won game: a tall strip rolls up to the ending music, then
// the result panel shows the items held and the play time while the music
// fades; the jump button leads back to the title.
#pragma once

#include "dir_ovir/flow/scene.h"

class PlayerData;

class EndingMain : public GameState {
public:
    explicit EndingMain(PlayerData& data);
    void move() override;
    void draw() override;

    std::int32_t clock = 0;
    std::int32_t phase = 0;  // 0 strip rolling, 1 result panel
    PlayerData& playerData;
};
