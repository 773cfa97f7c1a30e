#include "dir_ovir/scenes/game_main.h"

#include "yarn/yarn.h"

GameMain::GameMain(PlayerData& data, std::string file)
    : playerData(data), mapFile(std::move(file)), view(), field(*this), player(*this)
{
}

void GameMain::draw()
{
    Yarn_fillRect(0, 0, kWindowWidth, kWindowHeight, 255, 255, 255);
    field.draw();
    player.draw();
}

void GameMain::move()
{
    field.tick();
    player.move();
}
