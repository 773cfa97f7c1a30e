// The calls that differ between the desktop's SDL 1.2 and the browser's SDL2.
// Everything else of the media layer (the stores, the log, the pacing rule,
// the hot keys, the input tables) is shared and calls these. CMake builds
// yarn/sdl12/ or yarn/sdl2/ to provide them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>

namespace yarn_platform {

// Opens the window with its caption and returns the surface every draw
// targets. Raises "Yarn_init: Couldn't set video mode" when there is none.
SDL_Surface* openWindow(std::string_view caption, int width, int height, bool fullScreen);

// Gives the window its icon.
void setIcon(SDL_Surface* icon);

// Makes what toggleFullScreen needs to keep the picture while the video mode
// changes. Raises "Yarn_init: Couldn't set video mode" when it cannot.
void keepPictureThroughModeChanges(SDL_Surface* screen);

// Shows the frame drawn on the screen surface.
void flip(SDL_Surface* screen);

// Switches between window and full screen, keeping the picture; returns the
// screen surface to draw on from now on.
SDL_Surface* toggleFullScreen(SDL_Surface* screen);

// Minimises the window where the platform can.
void minimise();

// Called after "screenshot.bmp" was written: the browser hands it to the
// player as a download; the desktop leaves it in the working folder.
void screenshotSaved(const char* file);

// Called once per window event drained by the frame wait.
void windowEvent(const SDL_Event& event);

// Whether the key with this SDL 1.2 key code is down in SDL's key state.
bool keyDown(int code);

// Colour key with run-length acceleration, as every picture and glyph gets.
void setColourKey(SDL_Surface* picture, std::uint32_t key);
// Per-surface opacity for the next copies of the picture (0..255).
void setSurfaceAlpha(SDL_Surface* picture, std::uint8_t alpha);

// One step of the frame wait, remainingMs (1..9999) before the frame's end.
void waitStep(std::uint32_t remainingMs);

// What the flavour decides about the display and the pads (desktop.cpp), in
// the order Yarn_init calls them. The browser's canvas is the window and the
// page scales it, so its flavour does nothing in the first four.
// Before SDL_Init: present known pads through SDL's controller mappings,
// unless the user chose otherwise.
void preferGameControllers();
// After SDL_Init: fails with one line when SDL fell back to a driver that
// shows nothing (no display reachable) and the user did not ask for it.
void refuseInvisibleDisplay();
// Before the video mode is set: the whole-number window scale for this
// desktop, unless the user set one.
void scaleWindowToDesktop(int width, int height);
// Before joystick 0 is opened: when no pad is known to SDL's mappings, reads
// pads raw instead, so an unknown pad still plays.
void keepUnknownPads();
// Called by the input sampling: the pad's d-pad as SDL hat bits (SDL_HAT_UP,
// _RIGHT, _DOWN, _LEFT): the controller's d-pad buttons in controller mode,
// else the pad's hat 0.
std::uint8_t readDpad(SDL_Joystick* joystick);

}  // namespace yarn_platform
