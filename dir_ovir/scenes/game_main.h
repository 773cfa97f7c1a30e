// The play scene: owns the camera, the map and the character of one game,
// built in that order, and draws and moves them in a fixed order each frame.
#pragma once

#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/scene.h"
#include "dir_ovir/player/player.h"
#include "dir_ovir/world/field.h"
#include "dir_ovir/world/view.h"

#include <string>

class GameMain : public GameState {
public:
    // mapFile is the shipped map for the game itself; tools and tests may
    // play another.
    explicit GameMain(PlayerData& data, std::string mapFile = kMapFile);

    void move() override;
    void draw() override;

    // Declared in the order they are built; each relies on the ones before.
    PlayerData& playerData;
    const std::string mapFile;
    View view;
    Field field;
    Player player;
};
