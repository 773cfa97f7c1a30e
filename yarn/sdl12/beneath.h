// The libraries beneath sdl12-compat, reached by name in this process: SDL2,
// which sdl12-compat runs on, and the Xlib that SDL2 loads for an X display.
// The game links neither. Each call does nothing, or answers as if the
// question could not be asked, when the library is not there.
#pragma once

#include <string>
#include <vector>

namespace yarn_beneath {

// SDL2's count of pads, which follows pads as they are plugged in and pulled
// out; -1 when SDL2 cannot be reached. Cheap enough for every frame.
int padCount();

// Makes the renderer that sdl12-compat shows the screen with scale by whole
// numbers only, centred on black.
void scaleByWholeNumbers();

// Where the window sdl12-compat shows is on the screen: its top-left corner
// inside the window manager's frame, and the frame's left and top widths as
// far as SDL knows them (0 in full screen, and until the window manager has
// told). False when that cannot be told.
struct WindowPlace {
    int x = 0, y = 0;
    int left = 0, top = 0;
};
bool windowPlace(WindowPlace& place);
// Moves that window to (x, y), counting in the frame SDL knows of.
void placeWindow(int x, int y);

// The name OpenGL gives its renderer on a hidden window of its own (for
// example "llvmpipe (LLVM 15.0.6, 256 bits)"); empty when there is none.
std::string openGlRenderer();

// The names of the renderers SDL2 has ("opengl", "software", ...); empty
// when SDL2 cannot be reached.
std::vector<std::string> renderDriverNames();

// Whether a window manager runs on the X display; true when it cannot be
// told.
bool windowManagerRuns();

// Whether the X server offers OpenGL direct rendering (DRI2, DRI3 or
// NVIDIA's own); true when it cannot be told.
bool directRendering();

// Calls handler when the connection to the X display is lost, then ends the
// process with status 1 (in place of Xlib, which would end it too).
void onDisplayLost(void (*handler)());

}  // namespace yarn_beneath
