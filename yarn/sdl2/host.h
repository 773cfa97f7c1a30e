// What the SDL2 flavour leaves to the place it runs in: the browser's page
// (yarn/sdl2/page.cpp) or a Windows desktop (yarn/windows/window.cpp). CMake
// builds one of them. Everything else of the flavour is plain SDL2 and shared
// (platform.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace yarn_host {

// Called by openWindow before the window is made: SDL hints of the host's.
void beforeWindow();
// Called by openWindow: the window's size is the picture's times this.
int windowScale();
// Called by openWindow once the window is there.
void windowOpened(SDL_Window* window);
// Called by every flip once the frame is on the window; frame counts from 1.
void frameShown(int frame);
// Called by F9: window to full screen and back.
void toggleFullScreen(SDL_Window* window);
// Called after "screenshot.bmp" was written.
void screenshotSaved(const char* file);
// One step of the frame wait, remainingMs (1..9999) before the frame's end.
void waitStep(std::uint32_t remainingMs);

}  // namespace yarn_host
