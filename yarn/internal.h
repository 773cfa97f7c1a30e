// State shared between the media layer's own source files. Not for the game.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace yarn_detail {

// Every colour key, of pictures and glyphs alike, is set with run-length
// acceleration: the key colour's runs are skipped when a blit copies.
constexpr Uint32 kColourKeyFlags = SDL_SRCCOLORKEY | SDL_RLEACCEL;

// The window surface: target of every draw, the flip and the screenshot.
extern SDL_Surface* screen;
// Window size given to Yarn_init.
extern int videoWidth;
extern int videoHeight;

// Input (input.cpp): opened by Yarn_init, closed by Yarn_quit.
void openJoystick();
void closeJoystick();
void sampleInput();

// Sound (sound.cpp): released by Yarn_quit while the device is still open.
void releaseSounds();

}  // namespace yarn_detail
