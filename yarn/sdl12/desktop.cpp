// The desktop side of the window and the pads: the window scale, game
// controller mappings, and the refusal to run without a visible display.
// Each is its own small function so start-up reads as a list of them.
#include "yarn/desktop.h"
#include "yarn/platform.h"
#include "yarn/yarn.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <strings.h>

namespace {

// Read by sdl12-compat while the video mode is set: the window is this many
// times the surface's size, with the surface's pixels drawn as solid blocks.
constexpr const char* kWindowScalingVar = "SDL12COMPAT_WINDOW_SCALING";
// Read by sdl12-compat during SDL_Init: pads that SDL has a mapping for show
// up with the mapping's layout (A is button 0, left stick axes 0 and 1).
constexpr const char* kGameControllersVar = "SDL12COMPAT_USE_GAME_CONTROLLERS";
// The window may take this share of the desktop, in per cent.
constexpr int kDesktopShare = 85;

// In game-controller mode the d-pad is reported as these four buttons.
constexpr int kControllerDpadUp = 11;
constexpr int kControllerDpadDown = 12;
constexpr int kControllerDpadLeft = 13;
constexpr int kControllerDpadRight = 14;

bool scalingSetByUs = false;
bool controllerMode = false;  // read once, before SDL_Init reads it too
bool controllersSetByUs = false;

bool isSet(const char* name)
{
    return std::getenv(name) != nullptr;
}

// A variable that is set and is not "0" or "false" turns a switch on.
bool switchedOn(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value && std::strcmp(value, "0") != 0 && strcasecmp(value, "false") != 0;
}

std::string currentDriver()
{
    char name[64] = {};
    return SDL_VideoDriverName(name, sizeof name) ? name : "";
}

// Drivers that draw into memory and show nothing on any screen.
bool driverIsInvisible(const std::string& driver)
{
    return driver == "offscreen" || driver == "dummy";
}

}  // namespace

int Yarn_windowScale(int desktopWidth, int desktopHeight, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1;
    // 64-bit products: a desktop size near INT_MAX must not overflow.
    const long long across = 1LL * kDesktopShare * desktopWidth / (100LL * width);
    const long long down = 1LL * kDesktopShare * desktopHeight / (100LL * height);
    const long long scale = across < down ? across : down;
    return scale < 1 ? 1 : static_cast<int>(scale);
}

namespace yarn_platform {

void preferGameControllers()
{
    controllersSetByUs = !isSet(kGameControllersVar);
    setenv(kGameControllersVar, "1", 0);  // a value the user set is kept
    controllerMode = switchedOn(kGameControllersVar);
}

void keepUnknownPads()
{
    if (!controllersSetByUs || !controllerMode || SDL_NumJoysticks() > 0)
        return;
    // In controller mode a pad SDL has no mapping for is not listed at all.
    // Start the joystick part again reading pads raw, so such a pad still
    // plays as it did before (button 0 jumps, axes 0 and 1 steer). Without
    // any pad this costs about 2 ms at start-up.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    setenv(kGameControllersVar, "0", 1);
    controllerMode = false;
    // A failure leaves the game without a pad, which the keyboard plays.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
}

void refuseInvisibleDisplay()
{
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen)
        return;  // the user asked for this driver, headless runs included
    if (!driverIsInvisible(currentDriver()))
        return;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((x11 && *x11) || (wayland && *wayland)) {
        const std::string named = (x11 && *x11) ? std::string("DISPLAY=") + x11
                                                 : std::string("WAYLAND_DISPLAY=") + wayland;
        throw YarnFailure("Yarn_init: No display to open the window on: " + named +
                          " cannot be reached");
    }
    throw YarnFailure(
        "Yarn_init: No display to open the window on: DISPLAY and WAYLAND_DISPLAY are not set");
}

void scaleWindowToDesktop(int width, int height)
{
    if (isSet(kWindowScalingVar) && !scalingSetByUs)
        return;  // the user's own scale wins
    if (driverIsInvisible(currentDriver()))
        return;  // no one sees the window: keep the flip as cheap as it was
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info)
        return;
    const int scale = Yarn_windowScale(info->current_w, info->current_h, width, height);
    setenv(kWindowScalingVar, std::to_string(scale).c_str(), 1);
    scalingSetByUs = true;
}

std::uint8_t readDpad(SDL_Joystick* joystick)
{
    if (!joystick)
        return 0;
    if (controllerMode) {
        if (SDL_JoystickNumButtons(joystick) <= kControllerDpadRight)
            return 0;
        std::uint8_t bits = 0;
        if (SDL_JoystickGetButton(joystick, kControllerDpadUp) == 1)
            bits |= SDL_HAT_UP;
        if (SDL_JoystickGetButton(joystick, kControllerDpadDown) == 1)
            bits |= SDL_HAT_DOWN;
        if (SDL_JoystickGetButton(joystick, kControllerDpadLeft) == 1)
            bits |= SDL_HAT_LEFT;
        if (SDL_JoystickGetButton(joystick, kControllerDpadRight) == 1)
            bits |= SDL_HAT_RIGHT;
        return bits;
    }
    // A raw pad reports its d-pad as hat 0, in the same bits.
    return SDL_JoystickNumHats(joystick) > 0 ? SDL_JoystickGetHat(joystick, 0) : 0;
}

}  // namespace yarn_platform
