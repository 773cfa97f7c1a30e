#include "dir_ovir/flow/scene.h"

#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/ending_main.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/scenes/opening_main.h"
#include "dir_ovir/scenes/title_main.h"

// A new scene for a code 1..4; no scene for any other value.
std::unique_ptr<GameState> SceneMachine::makeScene(std::int32_t code)
{
    switch (code) {
    case SceneTitle: return std::make_unique<TitleMain>();
    case ScenePlay: return std::make_unique<GameMain>(*playerData_, playMap_.empty() ? kMapFile : playMap_);
    case SceneOpening: return std::make_unique<OpeningMain>();
    case SceneEnding: return std::make_unique<EndingMain>(*playerData_);
    default: return nullptr;
    }
}

void SceneMachine::replaceScene(std::int32_t code)
{
    // The old scene is dropped before the new one is built; it has no closing
    // step, so whatever it started (music) goes on until the new one changes it.
    scene_.reset();
    scene_ = makeScene(code);
    code_ = code;
}

// Replaces the scene when it asked for another, or makes the run's record and
// the title on the first call.
void SceneMachine::switchScene()
{
    if (!scene_) {
        playerData_ = std::make_unique<PlayerData>();
        replaceScene(SceneTitle);
    } else {
        const std::int32_t code = scene_->getNext();
        if (code >= SceneTitle && code <= SceneEnding)
            replaceScene(code);
    }
}

void SceneMachine::step(bool draw)
{
    switchScene();
    if (draw)
        scene_->draw();
    scene_->move();
}

void SceneMachine::start(std::int32_t code)
{
    if (!playerData_)
        playerData_ = std::make_unique<PlayerData>();
    replaceScene(code);
}

SceneMachine& sceneMachine()
{
    static SceneMachine machine;
    return machine;
}

void stepScene()
{
    sceneMachine().step();
}
