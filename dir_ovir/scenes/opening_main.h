// The opening: a tall strip rises over a white screen to the opening music;
// down speeds it up, the jump button skips it.
#pragma once

#include "dir_ovir/flow/scene.h"

class OpeningMain : public GameState {
public:
    OpeningMain();
    void move() override;
    void draw() override;

    std::int32_t clock = 0;  // +1 per move, +5 more while down is held
};
