// The scene machine: one current scene, replaced at the start of a frame when
// it has stored the code of its successor. Scenes never create scenes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class PlayerData;

// Scene codes stored with setNext; any other value means stay.
enum SceneCode : std::int32_t {
    SceneTitle = 1,
    ScenePlay = 2,
    SceneOpening = 3,
    SceneEnding = 4,
};

// The base of the four scenes.
class GameState {
public:
    GameState() = default;
    virtual ~GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    virtual void move() {}
    virtual void draw() {}
    virtual std::int32_t getNext() { return next; }
    virtual void setNext(std::int32_t code) { next = code; }

    std::int32_t next = 0;  // scene code asked for; 0 means stay
};

// The run's scenes: the current one and the record every play and ending
// shares. The game has one, reached through sceneMachine().
class SceneMachine {
public:
    // One frame: on the first call makes the run's PlayerData and the title;
    // otherwise replaces the current scene when it asked for another. Then
    // draws the current scene (unless draw is false: tools that measure the
    // logic alone) and moves it.
    void step(bool draw = true);

    // The scene that draws and moves this frame; null before the first step.
    GameState* current() const { return scene_.get(); }
    // The run's record; null until the first step or start.
    PlayerData* playerData() const { return playerData_.get(); }
    // The code of the current scene's kind; 0 before the first step.
    std::int32_t currentCode() const { return scene_ ? code_ : 0; }

    // For tools and tests: starts the run straight in the scene of this code
    // (making the record first when there is none yet).
    void start(std::int32_t code);
    // For tools: the map file every play scene made from now on loads, in
    // place of the shipped one.
    void setPlayMap(std::string mapFile) { playMap_ = std::move(mapFile); }

private:
    std::unique_ptr<GameState> makeScene(std::int32_t code);
    void replaceScene(std::int32_t code);
    void switchScene();

    std::unique_ptr<GameState> scene_;
    std::unique_ptr<PlayerData> playerData_;  // one record for the whole run
    std::int32_t code_ = 0;
    std::string playMap_;  // empty: the shipped map
};

// The run's one scene machine.
SceneMachine& sceneMachine();

// Called once per frame by the main loop, before the flip: one step of the
// run's scene machine.
void stepScene();
