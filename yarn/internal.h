// State shared between the media layer's own source files. Not for the game.
#pragma once

#include <SDL.h>

#include "yarn/picture_limits.h"

#include <cstdint>
#include <string>

namespace yarn_detail {

// The window surface: target of every draw, the flip and the screenshot.
extern SDL_Surface* screen;
// Window size given to Yarn_init.
extern int videoWidth;
extern int videoHeight;

// Input (input.cpp): opened by Yarn_init, closed by Yarn_quit.
void openJoystick();
void closeJoystick();
void sampleInput();
// Opens joystick 0 if none is open yet: for pads that appear after start-up.
void joystickAppeared();

// Makes the next frame wait end the run with the quit failure, as the
// window's close button does.
void requestQuit();

// Sound (sound.cpp): released by Yarn_quit while the device is still open.
void releaseSounds();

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
// A regular file whose WAV header (if it is a WAV) is sane.
CheckedFile openSound(const std::string& path);
// A regular file that is an Ogg stream with sane Vorbis headers and a page
// near its end.
CheckedFile openMusic(const std::string& path);
}  // namespace yarn_detail
