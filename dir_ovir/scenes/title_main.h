// The title: the game's name with a trembling line under it, in silence,
// until the jump button leads to the opening.
#pragma once

#include "dir_ovir/flow/scene.h"

class TitleMain : public GameState {
public:
    TitleMain();
    void move() override;
    void draw() override;

    std::int32_t clock = 0;
    std::int32_t shakeX = 0;  // -3..1
    std::int32_t shakeY = 0;  // -3..1
};
