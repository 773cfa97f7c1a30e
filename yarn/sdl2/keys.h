// SDL 1.2 key codes, as the game names keys, to SDL2 scancodes.
#pragma once

#include <SDL.h>

namespace yarn_sdl2 {

// The scancode of the key with this SDL 1.2 code; SDL_SCANCODE_UNKNOWN for a
// code with no key in SDL2 or out of 0..322.
SDL_Scancode scancodeFor(int code);
// The SDL 1.2 key code of the key with this scancode; -1 for a key the game
// has no code for.
int codeFor(SDL_Scancode scancode);

}  // namespace yarn_sdl2
