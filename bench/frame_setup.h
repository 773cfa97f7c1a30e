// Play-scene frames set up the same way for the benchmarks and the callgrind
// probe: the shipped pictures and map, the camera at a chosen place, and the
// frame restored before every run so each repetition does the same work.
#pragma once

#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/game_main.h"
#include "yarn/yarn_seams.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

enum class FrameKind { OpenAir, Dense, ItemMessage };
const char* frameKindName(FrameKind kind);

// Starts the media layer headless in the source tree (which holds resource/)
// and registers the game's pictures and sounds.
void startHeadless();

class PlayFrame {
public:
    explicit PlayFrame(FrameKind kind);

    // One frame as the scene step runs it: draw, move, then flip.
    void gameFrame();
    // The very same fills and blits of that frame straight to SDL, then flip.
    void referenceFrame();
    // The map's drawing alone, and the player's move alone.
    void fieldDraw();
    void playerMove();

    std::size_t blitCount() const { return calls_.size(); }
    const std::vector<YarnDrawCall>& calls() const { return calls_; }
    GameMain& game() { return *game_; }

private:
    void restore();

    PlayerData data_;
    std::unique_ptr<GameMain> game_;
    std::vector<YarnDrawCall> calls_;
    struct Saved {
        PlayerMotion player;
        Vec2D camera{0, 0};
        std::int32_t fieldFrames = 0;
    } saved_;
};

}  // namespace bench
