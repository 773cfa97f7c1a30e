// The calls that differ between the desktop's SDL 1.2 and the browser's SDL2.
// Everything else of the media layer (the stores, the log, the pacing rule,
// the hot keys, the input tables) is shared and calls these. CMake builds
// yarn/sdl12/ or yarn/sdl2/ to provide them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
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

// Called by every frame wait after the events: puts the window back where it
// was before full screen once the window manager has let it go.
void settleWindow();

// Minimises the window where the platform can.
void minimise();

// Called after "screenshot.bmp" was written: the browser hands it to the
// player as a download; the desktop leaves it in the working folder.
void screenshotSaved(const char* file);

// Called once per window event drained by the frame wait.
void windowEvent(const SDL_Event& event);

// Whether the key with this SDL 1.2 key code is down in SDL's key state.
bool keyDown(int code);

// The SDL 1.2 key code of the key an event presses (down set) or releases
// (down cleared); -1 for any other event.
int keyOfEvent(const SDL_Event& event, bool& down);
// The button of the open pad that an event presses or releases; -1 for any
// other event, another pad's, or no open pad.
int padButtonOfEvent(const SDL_Event& event, SDL_Joystick* pad, bool& down);

// The colour key of every picture and glyph. The desktop flavour adds
// run-length acceleration; the browser flavour does not (sdl2/platform.cpp
// says why). The pixels copied are the same.
void setColourKey(SDL_Surface* picture, std::uint32_t key);
// Per-surface opacity for the next copies of the picture (0..255).
void setSurfaceAlpha(SDL_Surface* picture, std::uint8_t alpha);

// One step of the frame wait, remainingMs (1..9999) before the frame's end.
void waitStep(std::uint32_t remainingMs);

// What the flavour decides about the display and the pads (desktop.cpp), in
// the order Yarn_init calls them. The browser's canvas is the window and the
// page scales it, so its flavour does nothing in most of them.
// Before SDL_Init: full screen scales the picture with sharp pixels, unless
// the user chose another scaling.
void keepPixelsSharp();
// Before SDL_Init: present known pads through SDL's controller mappings,
// unless the user chose otherwise.
void preferGameControllers();
// When SDL_Init failed: SDL's reason, and the video driver when the user
// chose one ("bogus not available (SDL_VIDEODRIVER=bogus)").
std::string whyNoStart();
// After SDL_Init: fails with one line when SDL fell back to a driver that
// shows nothing (no display reachable) and the user did not ask for it.
void refuseInvisibleDisplay();
// After SDL_Init: when the connection to the display is lost, the run still
// leaves its line ("Yarn_wait: the connection to the display was lost") on
// standard output and in the log before the process ends with status 1.
void reportLostDisplay();
// Before the video mode is set: draws the window with SDL's software
// renderer when OpenGL, SDL's default, would draw on the processor too,
// unless the user chose a renderer (SDL_RENDER_DRIVER).
void preferSoftwareRendererWithoutGpu();
// Before the video mode is set: the whole-number window scale for this
// desktop, unless the user set one.
void scaleWindowToDesktop(int width, int height);
// Called by openWindow when the window could not be opened at width x
// height: SDL's reason, and the window scale the user set when that is what
// did not fit the screen.
std::string whyNoWindow(int width, int height);
// Called by the full-screen switch: whether asking for full screen can give
// it; false on an X display without a window manager, which would leave the
// window at the picture's own size.
bool fullScreenPossible();
// After every video mode change: the picture is scaled to the window by a
// whole number, centred on black (full screen on a screen that is no whole
// multiple of the picture).
void scaleInWholePixels();
// Before joystick 0 is opened: when no pad is known to SDL's mappings, reads
// pads raw instead, so an unknown pad still plays.
void keepUnknownPads();
// Called by the frame wait: whether pads were plugged in or pulled out since
// the joystick part started; looked at once per frame, so it is cheap.
bool padsChanged();
// Starts the joystick part again, so it lists the pads there are now (known
// pads through the mappings, as at start-up). Called with no pad open.
void restartPads();
// Called by the input sampling: the pad's d-pad as SDL hat bits (SDL_HAT_UP,
// _RIGHT, _DOWN, _LEFT): the controller's d-pad buttons in controller mode,
// else the pad's hat 0.
std::uint8_t readDpad(SDL_Joystick* joystick);

}  // namespace yarn_platform
