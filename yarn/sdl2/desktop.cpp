// The browser's side of what the desktop flavour decides about the display
// and the pads (yarn/sdl12/desktop.cpp). The page's canvas is the window and the
// page scales it, so there is no display to refuse and no window to scale.
// The browser's Gamepad API shows every pad it knows in one standard layout,
// whose d-pad is buttons 12 to 15.
#include "yarn/platform.h"

namespace {

constexpr int kPadUp = 12;
constexpr int kPadDown = 13;
constexpr int kPadLeft = 14;
constexpr int kPadRight = 15;

}  // namespace

namespace yarn_platform {

void preferGameControllers() {}

void refuseInvisibleDisplay() {}

void scaleWindowToDesktop(int, int) {}

void keepUnknownPads() {}

std::uint8_t readDpad(SDL_Joystick* joystick)
{
    if (!joystick)
        return 0;
    if (SDL_JoystickNumButtons(joystick) <= kPadRight)
        return SDL_JoystickNumHats(joystick) > 0 ? SDL_JoystickGetHat(joystick, 0) : 0;
    std::uint8_t bits = 0;
    if (SDL_JoystickGetButton(joystick, kPadUp) == 1)
        bits |= SDL_HAT_UP;
    if (SDL_JoystickGetButton(joystick, kPadDown) == 1)
        bits |= SDL_HAT_DOWN;
    if (SDL_JoystickGetButton(joystick, kPadLeft) == 1)
        bits |= SDL_HAT_LEFT;
    if (SDL_JoystickGetButton(joystick, kPadRight) == 1)
        bits |= SDL_HAT_RIGHT;
    return bits;
}

}  // namespace yarn_platform
