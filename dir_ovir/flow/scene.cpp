#include "dir_ovir/flow/scene.h"

#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/ending_main.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/scenes/opening_main.h"
#include "dir_ovir/scenes/title_main.h"

#include <memory>
#include <utility>

namespace {

std::unique_ptr<GameState> currentScene;
std::unique_ptr<PlayerData> playerData;  // one record for the whole run
std::int32_t currentCode = 0;
std::string playMap = kMapFile;  // only tools change it

// A new scene for a code 1..4; no scene for any other value.
std::unique_ptr<GameState> makeScene(std::int32_t code)
{
    switch (code) {
    case SceneTitle: return std::make_unique<TitleMain>();
    case ScenePlay: return std::make_unique<GameMain>(*playerData, playMap);
    case SceneOpening: return std::make_unique<OpeningMain>();
    case SceneEnding: return std::make_unique<EndingMain>(*playerData);
    default: return nullptr;
    }
}

void replaceScene(std::int32_t code)
{
    // The old scene is dropped before the new one is built; it has no closing
    // step, so whatever it started (music) goes on until the new one changes it.
    currentScene.reset();
    currentScene = makeScene(code);
    currentCode = code;
}

// Replaces the scene when it asked for another, or makes the run's record and
// the title on the first call.
void switchScene()
{
    if (!currentScene) {
        playerData = std::make_unique<PlayerData>();
        replaceScene(SceneTitle);
    } else {
        const std::int32_t code = currentScene->getNext();
        if (code >= SceneTitle && code <= SceneEnding)
            replaceScene(code);
    }
}

}  // namespace

void stepScene()
{
    switchScene();
    currentScene->draw();
    currentScene->move();
}

void stepSceneForTools(bool draw)
{
    switchScene();
    if (draw)
        currentScene->draw();
    currentScene->move();
}

void setPlayMapForTools(std::string mapFile)
{
    playMap = std::move(mapFile);
}

GameState* currentSceneForTools()
{
    return currentScene.get();
}

PlayerData* runPlayerDataForTools()
{
    return playerData.get();
}

std::int32_t currentSceneCode()
{
    return currentScene ? currentCode : 0;
}

void startSceneForTools(std::int32_t code)
{
    if (!playerData)
        playerData = std::make_unique<PlayerData>();
    replaceScene(code);
}
