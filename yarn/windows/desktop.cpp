// The Windows desktop's side of what each flavour decides about the display
// and the pads (platform.h). SDL2 draws the window itself there: no X server
// to lose, no invisible fall-back driver, and pads come and go as SDL2's
// own events (windowEvent, yarn/sdl2/platform.cpp).
#include "yarn/desktop.h"
#include "yarn/internal.h"
#include "yarn/platform.h"
#include "yarn/windows/desktop.h"

#include <cstdlib>
#include <string>

namespace {

int windowScale = 1;

bool isSet(const char* name)
{
    const char* value = SDL_getenv(name);
    return value && *value;
}

}  // namespace

namespace yarn_windows {

int chosenWindowScale()
{
    return windowScale;
}

}  // namespace yarn_windows

namespace yarn_platform {

// The flip scales with whole numbers only (nearest pixels): nothing to choose.
void keepPixelsSharp() {}

// Pads are read through SDL2's joystick calls, which know XInput pads.
void preferGameControllers() {}

std::string whyNoStart()
{
    std::string reason = SDL_GetError();
    if (isSet("SDL_VIDEODRIVER"))
        reason += std::string(" (SDL_VIDEODRIVER=") + SDL_getenv("SDL_VIDEODRIVER") + ")";
    return reason;
}

std::string whyNoWindow(int, int)
{
    return SDL_GetError();
}

void refuseInvisibleDisplay() {}

void reportLostDisplay() {}

// The window's pixels come from the game's own surface, scaled by a whole
// number in the flip, so a GPU renderer has nothing to add; without a GPU
// (Wine on a server, a virtual machine) Direct3D or OpenGL would draw on the
// processor at many times the cost. SDL's software renderer, unless the
// player chose one.
void preferSoftwareRendererWithoutGpu()
{
    if (!isSet("SDL_RENDER_DRIVER") && !isSet("SDL_FRAMEBUFFER_ACCELERATION"))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "software");
}

void scaleWindowToDesktop(int width, int height)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "dummy")
        return;  // no one sees the window: keep the flip as cheap as it is
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return;
    windowScale = Yarn_windowScale(usable.w, usable.h, width, height);
}

void keepUnknownPads() {}

bool padsChanged()
{
    return false;
}

void restartPads() {}

// A pad's d-pad as hat 0, as SDL2 reports XInput and DirectInput pads.
std::uint8_t readDpad(SDL_Joystick* joystick)
{
    if (!joystick)
        return 0;
    return SDL_JoystickNumHats(joystick) > 0 ? SDL_JoystickGetHat(joystick, 0) : 0;
}

}  // namespace yarn_platform
