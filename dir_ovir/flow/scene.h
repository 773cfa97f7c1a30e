// The scene machine: one current scene, replaced at the start of a frame when
// it has stored the code of its successor. Scenes never create scenes.
#pragma once

#include <cstdint>
#include <string>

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

// Called once per frame by the main loop, before the flip: on the first call
// creates the run's PlayerData and the title; otherwise replaces the current
// scene when it asked for another. Then draws the current scene and moves it.
void stepScene();

// For tools and tests: the scene that draws and moves this frame, the run's
// record, the code of the current scene's kind, and a way to start a run
// straight in a scene (it makes the record first when there is none yet).
GameState* currentSceneForTools();
PlayerData* runPlayerDataForTools();
std::int32_t currentSceneCode();
void startSceneForTools(std::int32_t code);

// For tools: the map file every play scene made from now on loads, in place
// of the shipped one. The game itself never calls it.
void setPlayMapForTools(std::string mapFile);
// For tools: one scene step like stepScene, with the drawing left out when
// draw is false (for measuring the logic alone).
void stepSceneForTools(bool draw);
