/*
 * Runs a play scene from given keys instead of a keyboard, and can save its state and go back to
 * it. The media layer is shared by the sessions of a process and started by the first; a session
 * then installs its own input and builds the scene. Each frame samples the keys before the scene
 * moves.
 */
#include "tools/fieldcheck/game_session.h"

#include "dir_ovir/flow/start.h"
#include "tools/fieldcheck/map_text.h"
#include "yarn/yarn.h"

#include <cstdlib>

namespace fieldcheck {

namespace {

// Set only once the start has succeeded, so a failed start can be tried again.
bool mediaStarted = false;

void startMedia()
{
    if (mediaStarted)
        return;
    try {
        startGame(kToolStart);
    } catch (const YarnFailure& failure) {
        // Shut down what did start: SDL's audio thread must not outlive the
        // libraries at exit.
        Yarn_quit();
        throw BadInput(std::string("fieldcheck: cannot start the game (run from the folder that holds resource/): ") +
                       failure.what());
    }
    mediaStarted = true;
}

}  // namespace

void stopMedia()
{
    if (mediaStarted)
        Yarn_quit();
    // Cleared so that a later session starts the media layer anew.
    mediaStarted = false;
}

GameSession::GameSession(const std::string& mapFile)
{
    startMedia();
    // The source must be in place before the first sampling, which starts the scene with no key
    // held.
    Yarn_setInputSource(&input_);
    sample(0);
    try {
        game_ = std::make_unique<GameMain>(data_, mapFile);
    } catch (const YarnFailure& failure) {
        throw BadInput(failure.what());
    }
}

GameSession::~GameSession()
{
    // The scene goes first, while the data and input it was built on still exist.
    game_.reset();
    Yarn_setInputSource(nullptr);
}

void GameSession::sample(Keys keys)
{
    // Every key in the table is written, so one held last frame is released unless it is given
    // again.
    for (const replay::KeyCode& key : replay::kKeyCodes)
        input_.keys[key.code] = (keys & key.bit) != 0;
    Yarn_sampleInput();
    previous_ = keys;
}

void GameSession::frame(Keys keys)
{
    sample(keys);
    game_->move();
}

GameSnapshot GameSession::save() const
{
    const Player& p = game_->player;
    GameSnapshot s;
    s.player = p.motion();
    s.fieldFrames = game_->field.frameCount;
    s.cameraX = game_->view.position.x;
    s.cameraY = game_->view.position.y;
    s.items = data_.items;
    s.playSeconds = data_.playSeconds;
    s.extraJumps = data_.extraJumps;
    s.next = game_->next;
    s.previousKeys = previous_;
    return s;
}

void GameSession::restore(const GameSnapshot& s)
{
    Player& p = game_->player;
    p.motion() = s.player;
    game_->field.frameCount = s.fieldFrames;
    game_->view.position.x = s.cameraX;
    game_->view.position.y = s.cameraY;
    data_.items = s.items;
    data_.playSeconds = s.playSeconds;
    data_.extraJumps = s.extraJumps;
    game_->next = s.next;
    // The sampling keeps the keys of the frame before as "now"; the next
    // frame's sampling turns them into "before".
    sample(s.previousKeys);
}

}  // namespace fieldcheck
