// State shared between the media layer's own source files. Not for the game.
#pragma once

#include <SDL.h>

#include "yarn/picture_limits.h"
#include "yarn/sound_decode.h"

#include <cstdint>
#include <memory>
#include <string>

namespace yarn_detail {

// The window surface: target of every draw, the flip and the screenshot.
extern SDL_Surface* screen;
// Window size given to Yarn_init.
extern int videoWidth;
extern int videoHeight;
// The largest picture Yarn_loadBMP loads, from the game's largest (Yarn_init).
extern PictureSize pictureLimit;

// Input (input.cpp): opened by Yarn_init, closed by Yarn_quit.
void openJoystick();
void closeJoystick();
void sampleInput();
// Called by Yarn_wait for every event it drains, before the next sampling:
// latches key and pad button presses, so a press released again before that
// sampling is still seen.
void noteInputEvent(const SDL_Event& event);
// Opens joystick 0 if none is open yet: for pads that appear after start-up.
void joystickAppeared();
// Closes the open pad (when there is one) and opens joystick 0 if there is
// one now; the button tables are made again, all released.
void reopenJoystick();
// Called by Yarn_wait once per frame: when pads were plugged in or pulled out
// since the joystick part started, starts it again and reopens joystick 0.
void watchPads();

// Makes the next frame wait end the run with the quit failure, as the
// window's close button does.
void requestQuit();

// Called by the flavours' pad reading (readDpad, platform.h):
// the d-pad of a pad that reports it as four buttons, as SDL hat bits; -1
// when the pad has fewer buttons than these numbers need.
struct DpadButtons {
    int up, down, left, right;
};
int dpadFromButtons(SDL_Joystick* joystick, const DpadButtons& buttons);

// Sound (sound.cpp): released by Yarn_quit while the device is still open.
void releaseSounds();
// Called by Yarn_quit, audio device or not: waits for the sound files still
// being decoded in the background, and drops their verdicts.
void forgetPreparedSounds();

// Files opened for SDL's decoders after the checks (checked_open.cpp).
struct CheckedFile {
    SDL_RWops* in = nullptr;  // for the decoder, which closes it; null when refused
    std::string path;
    // Why it was refused: SDL's "Couldn't open PATH" for a file that cannot be
    // opened; for a picture or music "PATH: reason", for an effect the reason
    // alone.
    std::string failure;
};
// A regular file whose BMP header fits within largest.
CheckedFile openPicture(const std::string& path, PictureSize largest);

// A sound file read whole (it is opened once), checked from memory and
// decoded in full by a helper (sound_decode.h): the bytes the mixer is then
// given. Makes no SDL call, so it may run on a worker thread.
enum class SoundKind { Effect, Music };
struct SoundFile {
    std::shared_ptr<const std::string> bytes;  // null when refused
    // Why it was refused: SDL's "Couldn't open PATH" for a file that cannot
    // be opened (couldNotOpen set); for music "PATH: reason", for an effect
    // the reason alone.
    std::string failure;
    bool couldNotOpen = false;
};
SoundFile readSoundFile(const std::string& path, SoundKind kind, const MixerFormat& mixer);
// The format the audio device plays (called on the main thread).
MixerFormat mixerFormat();
}  // namespace yarn_detail
