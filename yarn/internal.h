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

// The desktop (desktop.cpp), in the order Yarn_init calls them.
// Before SDL_Init: full screen scales the picture with sharp pixels, unless
// the user chose another scaling.
void keepPixelsSharp();
// Before SDL_Init: present known pads through SDL's controller mappings,
// unless the user chose otherwise.
void preferGameControllers();
// When SDL_Init failed: SDL's reason, and the video driver when the user
// chose one ("bogus not available (SDL_VIDEODRIVER=bogus)").
std::string whyNoStart();
// When the window could not be opened at width x height: SDL's reason, and
// the window scale the user set when that is what did not fit the screen.
std::string whyNoWindow(int width, int height);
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
// Whether asking for full screen can give it: false on an X display without
// a window manager, which would leave the window at the picture's own size.
bool fullScreenPossible();
// After every video mode change: the picture is scaled to the window by a
// whole number, centred on black (full screen on a screen that is no whole
// multiple of the picture).
void scaleInWholePixels();
// Before joystick 0 is opened: when no pad is known to SDL's mappings, reads
// pads raw instead, so an unknown pad still plays.
void keepUnknownPads();
// The d-pad of a pad that reports it as four buttons, as SDL hat bits; -1
// when the pad has fewer buttons than these numbers need.
struct DpadButtons {
    int up, down, left, right;
};
int dpadFromButtons(SDL_Joystick* joystick, const DpadButtons& buttons);
// Whether pads were plugged in or pulled out since the joystick part started;
// looked at once per frame, so it is cheap.
bool padsChanged();
// Starts the joystick part again, so it lists the pads there are now (known
// pads through the mappings, as at start-up). Called with no pad open.
void restartPads();
// The pad's d-pad as SDL hat bits (SDL_HAT_UP, _RIGHT, _DOWN, _LEFT): the
// controller's d-pad buttons in controller mode, else the pad's hat 0.
std::uint8_t readDpad(SDL_Joystick* joystick);

// Sound (sound.cpp): released by Yarn_quit while the device is still open.
void releaseSounds();

// Files opened for SDL's decoders after the checks (checked_open.cpp).
struct CheckedFile {
    SDL_RWops* in = nullptr;  // for the decoder, which closes it; null when refused
    std::string path;
    // Why it was refused: SDL's "Couldn't open PATH" for a file that cannot be
    // opened; for a picture "PATH: reason", for a sound the reason alone.
    std::string failure;
};
// A regular file whose BMP header fits within largest.
CheckedFile openPicture(const std::string& path, PictureSize largest);
// A regular file whose WAV header (if it is a WAV) is sane.
CheckedFile openSound(const std::string& path);
// "PATH: reason" for music that is no regular file or an Ogg stream without
// a page at its end; empty otherwise, also for a file that cannot be opened
// (the mixer says why).
std::string refuseMusic(const std::string& path);
}  // namespace yarn_detail
