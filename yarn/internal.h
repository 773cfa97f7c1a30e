// State shared between the media layer's own source files. Not for the game.
#pragma once

#include <SDL.h>

#include <cstdint>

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

}  // namespace yarn_detail
