// The Windows desktop's side of yarn/sdl2/host.h: a window scaled by a whole
// number to the desktop, SDL's full screen on the desktop's own mode, and a
// frame wait in 1 ms sleeps, as on the Linux desktop.
#include "yarn/sdl2/host.h"
#include "yarn/windows/desktop.h"

namespace yarn_host {

void beforeWindow() {}

int windowScale()
{
    return yarn_windows::chosenWindowScale();
}

void windowOpened(SDL_Window*) {}

void frameShown(int) {}

// Full screen keeps the desktop's mode: the flip scales the picture by a
// whole number and centres it on black, and no monitor changes its mode.
void toggleFullScreen(SDL_Window* window)
{
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The screenshot stays in the game's folder, beside run.log.
void screenshotSaved(const char*) {}

void waitStep(std::uint32_t)
{
    SDL_Delay(1);
}

}  // namespace yarn_host
