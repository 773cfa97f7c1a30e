// How much room a player has to time each jump of a recording: every jump
// press is moved alone, earlier and later frame by frame, and the recording
// replayed from just before it through the real game step, to see whether the
// body still comes to stand where the recording next stands.
//
// A press is a jump press when the body, playing, sets off upwards in that
// frame: a jump from the ground, or a second jump in mid-air. The moved press
// "lands" when the body next comes to stand on the same row as the recording
// does, within two cells of it and no later than 60 frames after it (or takes
// the same item the recording takes in the air), without a spike hit the
// recording does not take. Taking first the item the recording takes soon
// after it stands counts as landing too.
#pragma once

#include "tools/fieldcheck/game_session.h"
#include "tools/fieldcheck/route_file.h"

#include <vector>

namespace fieldcheck {

// How far a press is moved each way when it is measured.
constexpr int kPressReach = 8;
// The window the shipped route must give every press: moved anywhere within
// two frames either way, it still lands.
constexpr int kPressWindowNeeded = 5;

struct PressWindow {
    int frame = 0;             // the press's line in the recording, from 0
    int cellX = 0, cellY = 0;  // the body's cell when it pressed
    int early = 0, late = 0;   // frames it may move earlier / later and still land (up to kPressReach)
    // The widest window of frames centred on the press that all land.
    int window() const { return 1 + 2 * (early < late ? early : late); }
};

// One press of a recording, measured from a session standing just before
// frame `from` of it (from <= press - kPressReach where the recording allows).
// Built, it has replayed the recording as it is to learn where it next
// stands; each question replays the moved press from the same start and puts
// the session back there afterwards, map tiles included.
class PressProbe {
public:
    PressProbe(GameSession& session, const std::vector<Keys>& frames, int from, int press);
    PressProbe(const PressProbe&) = delete;
    PressProbe& operator=(const PressProbe&) = delete;

    // A jump press whose body comes to stand (or takes an item) afterwards.
    bool isJumpPress() const { return jump_; }
    // Whether the press, moved by `shift` frames (negative: earlier), lands.
    bool lands(int shift);
    // The frames it may move each way and still land, up to kPressReach.
    PressWindow measure();
    // The frame the recording next stands (or takes its item) after the press.
    int landingFrame() const { return landFrame_; }

private:
    void restore();

    GameSession& session_;
    const std::vector<Keys>& frames_;
    const int from_, press_;
    GameSnapshot start_;
    decltype(Field::tiles) tiles_;
    bool jump_ = false;
    int pressX_ = 0, pressY_ = 0;
    int landFrame_ = -1, landX_ = 0, landY_ = 0;
    std::int32_t landItem_ = 0;     // the item the recording takes instead of standing, or 0
    std::int32_t soonItem_ = 0;     // the item it takes soon after standing, or 0
    std::vector<bool> hurt_;        // frames from `from` at which the recording is hurt or dead
};

// Every jump press of a recording played from the session's new play scene,
// in frame order. The session is left at the end of the recording.
std::vector<PressWindow> measurePressWindows(GameSession& session, const std::vector<Keys>& frames);

}  // namespace fieldcheck
