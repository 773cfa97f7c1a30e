// The browser's side of what the desktop flavour decides about the display
// and the pads (yarn/sdl12/desktop.cpp). The page's canvas is the window and the
// page scales it, so there is no display to refuse and no window to scale.
// The browser's Gamepad API shows every pad it knows in one standard layout,
// whose d-pad is buttons 12 to 15.
#include "yarn/internal.h"
#include "yarn/platform.h"

namespace {

constexpr yarn_detail::DpadButtons kPadDpad{12, 13, 14, 15};

}  // namespace

namespace yarn_platform {

void keepPixelsSharp() {}

void preferGameControllers() {}

std::string whyNoStart()
{
    return SDL_GetError();
}

std::string whyNoWindow(int, int)
{
    return SDL_GetError();
}

void refuseInvisibleDisplay() {}

void reportLostDisplay() {}

void scaleWindowToDesktop(int, int) {}

void preferSoftwareRendererWithoutGpu() {}

void keepUnknownPads() {}

// The browser tells of pads as they come and go (windowEvent).
bool padsChanged()
{
    return false;
}

void restartPads() {}

std::uint8_t readDpad(SDL_Joystick* joystick)
{
    if (!joystick)
        return 0;
    const int bits = yarn_detail::dpadFromButtons(joystick, kPadDpad);
    if (bits >= 0)
        return std::uint8_t(bits);
    return SDL_JoystickNumHats(joystick) > 0 ? SDL_JoystickGetHat(joystick, 0) : 0;
}

}  // namespace yarn_platform
