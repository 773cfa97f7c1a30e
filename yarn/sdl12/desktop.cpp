// The desktop side of the window and the pads: the window scale, game
// controller mappings, and the refusal to run without a visible display.
// Each is its own small function so start-up reads as a list of them.
#include "yarn/desktop.h"
#include "yarn/internal.h"
#include "yarn/yarn.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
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
constexpr yarn_detail::DpadButtons kControllerDpad{11, 12, 13, 14};
// Read by sdl12-compat during SDL_Init: how full screen scales the picture.
constexpr const char* kScaleMethodVar = "SDL12COMPAT_SCALE_METHOD";

bool scalingSetByUs = false;
bool controllerMode = false;  // read once, before SDL_Init reads it too
bool controllersSetByUs = false;

// sdl12-compat makes its list of pads when its joystick part starts and keeps
// it; SDL2 beneath it follows pads as they come and go. SDL2's count, looked
// at once per frame, tells when the list has to be made again. -1 when SDL2
// cannot be reached: pads are then found at start-up only.
int padsSeen = -1;  // SDL2's count when the joystick part last started

int livePadCount()
{
    using Count = int (*)();
    static const Count count = [] {
        void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        // Kept open: the count is called once per frame for the whole run.
        return sdl2 ? reinterpret_cast<Count>(dlsym(sdl2, "SDL_NumJoysticks")) : nullptr;
    }();
    return count ? count() : -1;
}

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

// Xlib ends the process when the connection to the X server is lost, from
// inside whatever SDL call noticed it; the handler it calls first is the last
// chance to leave the run's line. Xlib's own handler (saved here) then says
// what happened on standard error and exits with status 1.
using XlibIoHandler = int (*)(void* display);
XlibIoHandler xlibHandler = nullptr;

extern "C" int onDisplayLost(void* display)
{
    try {
        Yarn_log(YarnFailure("Yarn_wait: the connection to the display was lost"));
    } catch (const std::exception&) {
        // The line is on standard output at least.
    }
    if (xlibHandler)
        xlibHandler(display);
    std::exit(1);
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

namespace yarn_detail {

void keepPixelsSharp()
{
    setenv(kScaleMethodVar, "nearest", 0);  // a value the user set is kept
}

void preferGameControllers()
{
    controllersSetByUs = !isSet(kGameControllersVar);
    setenv(kGameControllersVar, "1", 0);  // a value the user set is kept
    controllerMode = switchedOn(kGameControllersVar);
}

void keepUnknownPads()
{
    padsSeen = livePadCount();
    if (!controllersSetByUs || !controllerMode || SDL_NumJoysticks() > 0)
        return;
    if (padsSeen == 0)
        return;  // no pad at all; one plugged in later is looked at then
    // In controller mode a pad SDL has no mapping for is not listed at all.
    // Start the joystick part again reading pads raw, so such a pad still
    // plays as it did before (button 0 jumps, axes 0 and 1 steer). This costs
    // about 2 ms.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    setenv(kGameControllersVar, "0", 1);
    controllerMode = false;
    // A failure leaves the game without a pad, which the keyboard plays.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
}

bool padsChanged()
{
    const int now = livePadCount();
    return now >= 0 && now != padsSeen;
}

void restartPads()
{
    // Known pads go through the mappings again, whatever was chosen for the
    // pads there were before.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (controllersSetByUs) {
        setenv(kGameControllersVar, "1", 1);
        controllerMode = true;
    }
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    keepUnknownPads();
}

std::string whyNoStart()
{
    std::string reason = SDL_GetError();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen)
        reason += std::string(" (SDL_VIDEODRIVER=") + chosen + ")";
    return reason;
}

std::string whyNoWindow(int width, int height)
{
    const std::string reason = SDL_GetError();
    const char* own = scalingSetByUs ? nullptr : std::getenv(kWindowScalingVar);
    const double scale = own ? std::strtod(own, nullptr) : 0.0;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (scale <= 1.0 || !info || info->current_w <= 0 || info->current_h <= 0)
        return reason;
    const long long across = static_cast<long long>(width * scale);
    const long long down = static_cast<long long>(height * scale);
    if (across <= info->current_w && down <= info->current_h)
        return reason;
    return std::string(kWindowScalingVar) + "=" + own + " asks for a " + std::to_string(across) +
           "x" + std::to_string(down) + " window, larger than the " +
           std::to_string(info->current_w) + "x" + std::to_string(info->current_h) + " screen (" +
           reason + ")";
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

void reportLostDisplay()
{
    if (currentDriver() != "x11")
        return;
    // SDL has loaded Xlib for its X11 driver; reach it there, the game links
    // no X library of its own.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib)
        return;
    using Setter = XlibIoHandler (*)(XlibIoHandler);
    const auto set = reinterpret_cast<Setter>(dlsym(xlib, "XSetIOErrorHandler"));
    if (set)
        xlibHandler = set(onDisplayLost);
    dlclose(xlib);
}

bool fullScreenPossible()
{
    if (currentDriver() != "x11")
        return true;
    // On X a window goes full screen by asking the window manager; with none
    // running the request is ignored and the window is left at the picture's
    // own size. A window manager names itself on the root window
    // (_NET_SUPPORTING_WM_CHECK); look for that on a connection of our own,
    // through the Xlib SDL has loaded.
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib)
        return true;
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Root = unsigned long (*)(void*);
    using Intern = unsigned long (*)(void*, const char*, int);
    using GetProperty = int (*)(void*, unsigned long, unsigned long, long, long, int,
                                unsigned long, unsigned long*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    const auto open = reinterpret_cast<Open>(dlsym(xlib, "XOpenDisplay"));
    const auto close = reinterpret_cast<Close>(dlsym(xlib, "XCloseDisplay"));
    const auto root = reinterpret_cast<Root>(dlsym(xlib, "XDefaultRootWindow"));
    const auto intern = reinterpret_cast<Intern>(dlsym(xlib, "XInternAtom"));
    const auto property = reinterpret_cast<GetProperty>(dlsym(xlib, "XGetWindowProperty"));
    const auto release = reinterpret_cast<Free>(dlsym(xlib, "XFree"));
    bool found = true;  // when in doubt, ask for full screen as before
    if (open && close && root && intern && property && release) {
        if (void* display = open(nullptr)) {
            constexpr unsigned long kWindowType = 33;  // XA_WINDOW
            const unsigned long check = intern(display, "_NET_SUPPORTING_WM_CHECK", 1);
            unsigned long type = 0, items = 0, after = 0;
            int format = 0;
            unsigned char* data = nullptr;
            found = check != 0 &&
                    property(display, root(display), check, 0, 1, 0, kWindowType, &type, &format,
                             &items, &after, &data) == 0 &&
                    items > 0;
            if (data)
                release(data);
            close(display);
        }
    }
    dlclose(xlib);
    return found;
}

void scaleInWholePixels()
{
    // sdl12-compat draws the screen through an SDL2 renderer that keeps the
    // picture's shape; told to, that renderer scales by whole numbers only and
    // leaves the rest of the screen black. Reached through the library the
    // game already runs on; without it the picture keeps the default scaling.
    void* compat = dlopen("libSDL-1.2.so.0", RTLD_NOW | RTLD_NOLOAD);
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (compat && sdl2) {
        using GetWindow = void* (*)();
        using GetRenderer = void* (*)(void* window);
        using SetIntegerScale = int (*)(void* renderer, int enable);
        const auto window = reinterpret_cast<GetWindow>(dlsym(compat, "SDL12COMPAT_GetWindow"));
        const auto renderer = reinterpret_cast<GetRenderer>(dlsym(sdl2, "SDL_GetRenderer"));
        const auto integer =
            reinterpret_cast<SetIntegerScale>(dlsym(sdl2, "SDL_RenderSetIntegerScale"));
        if (void* shown = (window && renderer && integer) ? window() : nullptr)
            if (void* drawing = renderer(shown))
                integer(drawing, 1);
    }
    if (sdl2)
        dlclose(sdl2);
    if (compat)
        dlclose(compat);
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
        const int bits = dpadFromButtons(joystick, kControllerDpad);
        return bits < 0 ? 0 : std::uint8_t(bits);
    }
    // A raw pad reports its d-pad as hat 0, in the same bits.
    return SDL_JoystickNumHats(joystick) > 0 ? SDL_JoystickGetHat(joystick, 0) : 0;
}

}  // namespace yarn_detail
