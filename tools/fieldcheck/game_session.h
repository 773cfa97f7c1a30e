// One play scene of the real game, stepped headless frame by frame exactly as
// the play scene runs: set the frame's keys, sample them, move the scene.
// Needs the working folder to hold resource/ (pictures, sounds, music).
#pragma once

#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/game_main.h"
#include "tools/fieldcheck/route_file.h"
#include "yarn/yarn_seams.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace fieldcheck {

// Everything a play frame reads that a frame can change, but the map tiles
// (item cells only change when an item is taken; the search keeps those).
struct GameSnapshot {
    PlayerMotion player;
    std::int32_t fieldFrames;
    float cameraX, cameraY;
    std::array<bool, kTileCodeCount> items;
    std::int32_t playSeconds, extraJumps;
    std::int32_t next;
    Keys previousKeys;  // "pushed" compares with these
};

// Shuts the media layer down when a session started it; the audio thread
// must stop before the program's static objects go.
void stopMedia();

class GameSession {
public:
    // Starts the media layer on SDL's dummy drivers (once per process) and the
    // game's resources, then builds a play scene on the map. Raises BadInput
    // when the resources or the map cannot be loaded.
    explicit GameSession(const std::string& mapFile);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // One frame: these keys are held at the sampling before the scene step.
    void frame(Keys keys);

    GameSnapshot save() const;
    void restore(const GameSnapshot& s);

    GameMain& game() { return *game_; }
    Player& player() { return game_->player; }
    Field& field() { return game_->field; }
    PlayerData& data() { return data_; }
    Keys previousKeys() const { return previous_; }

private:
    void sample(Keys keys);

    PlayerData data_;
    YarnManualInput input_;
    std::unique_ptr<GameMain> game_;
    Keys previous_ = 0;
};

}  // namespace fieldcheck
