// The libraries beneath sdl12-compat, reached by name in this process: SDL2,
// which sdl12-compat runs on, and the Xlib that SDL2 loads for an X display.
// The game links neither. Each call does nothing, or answers as if the
// question could not be asked, when the library is not there.
#pragma once

#include <string>

namespace yarn_beneath {

// SDL2's count of pads, which follows pads as they are plugged in and pulled
// out; -1 when SDL2 cannot be reached. Cheap enough for every frame.
int padCount();

// Makes the renderer that sdl12-compat shows the screen with scale by whole
// numbers only, centred on black.
void scaleByWholeNumbers();

// The name OpenGL gives its renderer on a hidden window of its own (for
// example "llvmpipe (LLVM 15.0.6, 256 bits)"); empty when there is none.
std::string openGlRenderer();

// Whether a window manager runs on the X display; true when it cannot be
// told.
bool windowManagerRuns();

// Whether the X server offers OpenGL direct rendering (DRI2, DRI3 or
// NVIDIA's own); true when it cannot be told.
bool directRendering();

// Calls handler when the connection to the X display is lost, before Xlib
// ends the process (with status 1).
void onDisplayLost(void (*handler)());

}  // namespace yarn_beneath
