/*
 * Builds one game and runs its frame: the map ticks before the player moves and is drawn beneath
 * the player.
 */
#include "dir_ovir/scenes/game_main.h"

#include "dir_ovir/flow/sheet_draw.h"
#include "yarn/yarn.h"

GameMain::GameMain(PlayerData& data, std::string file)
    : playerData(data), mapFile(std::move(file)), view(), field(*this), player(*this)
{
}

void GameMain::draw()
{
    fillWindow(kWhite);
    field.draw();
    player.draw();
}

void GameMain::move()
{
    field.tick();
    player.move();
}
