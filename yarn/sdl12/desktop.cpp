// The desktop side of the window and the pads: the window scale, game
// controller mappings, pads that come and go, full screen, the renderer, the
// refusal to run without a visible display and the line when it goes away.
// Each is its own small function so start-up reads as a list of them; what
// they need of SDL2 and Xlib beneath sdl12-compat is in beneath.cpp.
#include "yarn/desktop.h"
#include "yarn/internal.h"
#include "yarn/platform.h"
#include "yarn/sdl12/beneath.h"
#include "yarn/yarn.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <strings.h>

namespace {

// Read by sdl12-compat while the video mode is set: the window is this many
// times the surface's size, with the surface's pixels drawn as solid blocks.
constexpr const char* kWindowScalingVar = "SDL12COMPAT_WINDOW_SCALING";
// Read by sdl12-compat during SDL_Init: pads that SDL has a mapping for show
// up with the mapping's layout (A is button 0, left stick axes 0 and 1).
constexpr const char* kGameControllersVar = "SDL12COMPAT_USE_GAME_CONTROLLERS";
// Read by SDL when sdl12-compat makes the renderer that draws the window.
constexpr const char* kRenderDriverVar = "SDL_RENDER_DRIVER";
// Read by SDL when it makes the window's own surface (the software renderer
// draws into it): "software" shows it without OpenGL.
constexpr const char* kFramebufferVar = "SDL_FRAMEBUFFER_ACCELERATION";
// The sanitizer build: it always draws with SDL's software renderer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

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

// OpenGL implementations that draw on the processor, by the names they give.
bool drawsInSoftware(const std::string& glRenderer)
{
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (glRenderer.find(name) != std::string::npos)
            return true;
    return false;
}

// A renderer name SDL does not have (a typo, another system's name) would
// make SDL fall back to its default, OpenGL, even where that draws on the
// processor: such a name is no choice, and the game chooses as if unset. A
// name is matched as SDL matches it, in any case.
void forgetUnknownRenderer()
{
    const char* chosen = std::getenv(kRenderDriverVar);
    if (!chosen || !*chosen)
        return;
    const std::vector<std::string> names = yarn_beneath::renderDriverNames();
    for (const std::string& name : names)
        if (strcasecmp(name.c_str(), chosen) == 0)
            return;
    if (!names.empty())
        unsetenv(kRenderDriverVar);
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
// inside whatever SDL call noticed it; this is the last chance to leave the
// run's line.
void displayLost()
{
    try {
        Yarn_log(YarnFailure("Yarn_wait: the connection to the display was lost"));
    } catch (const std::exception&) {
        // The line is on standard output at least.
    }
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

namespace yarn_platform {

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
    padsSeen = yarn_beneath::padCount();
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
    const int now = yarn_beneath::padCount();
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
    if (currentDriver() == "x11")
        yarn_beneath::onDisplayLost(displayLost);
}

bool fullScreenPossible()
{
    // On X a window goes full screen by asking the window manager; with none
    // running the request is ignored and the window is left at the picture's
    // own size.
    return currentDriver() != "x11" || yarn_beneath::windowManagerRuns();
}

void scaleInWholePixels()
{
    yarn_beneath::scaleByWholeNumbers();
}

void preferSoftwareRendererWithoutGpu()
{
    forgetUnknownRenderer();
    const char* chosen = std::getenv(kRenderDriverVar);
    if (kSanitized) {
        // OpenGL on the processor (llvmpipe) deadlocks under the sanitizers'
        // unwinder, and so would the look at what OpenGL draws with.
        setenv(kRenderDriverVar, "software", 1);
        setenv(kFramebufferVar, "software", 1);
        return;
    }
    if ((chosen && *chosen) || currentDriver() != "x11")
        return;  // the user's choice, or a display SDL draws on without OpenGL
    // SDL draws the window through OpenGL by default. Where OpenGL itself
    // draws on the processor (no GPU, or an X server without direct
    // rendering), that costs several times the CPU of SDL's own software
    // renderer for the same picture, and some 60 MB more memory. An X server
    // without direct rendering says so at once; otherwise OpenGL on a hidden
    // window of its own tells what draws.
    if (yarn_beneath::directRendering() && !drawsInSoftware(yarn_beneath::openGlRenderer()))
        return;
    setenv(kRenderDriverVar, "software", 1);
    // The software renderer's window surface would otherwise be shown
    // through OpenGL again.
    setenv(kFramebufferVar, "software", 0);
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
        const int bits = yarn_detail::dpadFromButtons(joystick, kControllerDpad);
        return bits < 0 ? 0 : std::uint8_t(bits);
    }
    // A raw pad reports its d-pad as hat 0, in the same bits.
    return SDL_JoystickNumHats(joystick) > 0 ? SDL_JoystickGetHat(joystick, 0) : 0;
}

}  // namespace yarn_platform
