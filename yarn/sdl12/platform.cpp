// The desktop flavour of the calls that differ: SDL 1.2 (sdl12-compat).
#include "yarn/internal.h"
#include "yarn/platform.h"
#include "yarn/sdl12/beneath.h"
#include "yarn/yarn.h"

#include <string>

namespace {

// Every colour key, of pictures and glyphs alike, is set with run-length
// acceleration: the key colour's runs are skipped when a blit copies.
constexpr Uint32 kColourKeyFlags = SDL_SRCCOLORKEY | SDL_RLEACCEL;
constexpr Uint32 kAlphaFlag = SDL_SRCALPHA;

int videoWidth = 0;
int videoHeight = 0;
int videoDepth = 0;
Uint32 videoFlags = 0;
// Holds the picture while the video mode changes.
SDL_Surface* scratch = nullptr;
// Where the window was before it went full screen. Back in the window, the
// window manager puts it somewhere, not always there, and tells SDL of its
// frame some frames later: for at most a second each frame wait looks, and
// if the window stands elsewhere once SDL knows the frame, moves it back.
yarn_beneath::WindowPlace windowPlace;
bool windowPlaceKnown = false;
int framesToSettle = 0;
constexpr int kFramesToSettle = 50;

}  // namespace

namespace yarn_platform {

SDL_Surface* openWindow(std::string_view caption, int width, int height, bool fullScreen)
{
    videoWidth = width;
    videoHeight = height;
    videoDepth = 0;
    videoFlags = SDL_DOUBLEBUF;
    if (fullScreen)
        videoFlags |= SDL_FULLSCREEN;

    SDL_Surface* screen = SDL_SetVideoMode(width, height, videoDepth, videoFlags);
    if (!screen)
        throw YarnFailure("Yarn_init: Couldn't set video mode: " +
                          whyNoWindow(width, height));

    scaleInWholePixels();
    const std::string title(caption);
    SDL_WM_SetCaption(title.c_str(), nullptr);
    return screen;
}

void setIcon(SDL_Surface* icon)
{
    SDL_WM_SetIcon(icon, nullptr);
}

void keepPictureThroughModeChanges(SDL_Surface* screen)
{
    scratch = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
    if (!scratch)
        throw YarnFailure("Yarn_init: Couldn't set video mode");
}

void flip(SDL_Surface* screen)
{
    SDL_Flip(screen);
}

SDL_Surface* toggleFullScreen(SDL_Surface* screen)
{
    const bool toFullScreen = !(videoFlags & SDL_FULLSCREEN);
    if (toFullScreen && !fullScreenPossible())
        return screen;  // the window stays as it is
    if (toFullScreen)
        windowPlaceKnown = yarn_beneath::windowPlace(windowPlace);
    framesToSettle = 0;
    SDL_UpperBlit(screen, nullptr, scratch, nullptr);
    videoFlags ^= SDL_FULLSCREEN;
    SDL_Surface* next = SDL_SetVideoMode(videoWidth, videoHeight, videoDepth, videoFlags);
    if (!next) {
        // Keep the mode we had: set it again and go on with the old picture.
        videoFlags ^= SDL_FULLSCREEN;
        next = SDL_SetVideoMode(videoWidth, videoHeight, videoDepth, videoFlags);
        if (!next)
            throw YarnFailure("Yarn_toggleFullScreen: Couldn't set video mode");
    }
    scaleInWholePixels();
    if (!(videoFlags & SDL_FULLSCREEN) && windowPlaceKnown)
        framesToSettle = kFramesToSettle;
    SDL_UpperBlit(scratch, nullptr, next, nullptr);
    return next;
}

void settleWindow()
{
    if (framesToSettle == 0)
        return;
    --framesToSettle;
    yarn_beneath::WindowPlace now;
    if (!yarn_beneath::windowPlace(now) || (now.x == windowPlace.x && now.y == windowPlace.y)) {
        framesToSettle = 0;
        return;
    }
    if (now.left == windowPlace.left && now.top == windowPlace.top) {
        yarn_beneath::placeWindow(windowPlace.x, windowPlace.y);
        framesToSettle = 0;  // once: the window manager may have its reasons
    }
}

void minimise()
{
    SDL_WM_IconifyWindow();
}

void screenshotSaved(const char*) {}

void windowEvent(const SDL_Event&) {}

bool keyDown(int code)
{
    int count = 0;
    const Uint8* state = SDL_GetKeyState(&count);
    return state && code >= 0 && code < count && state[code] == 1;
}

int keyOfEvent(const SDL_Event& event, bool& down)
{
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return -1;
    down = event.type == SDL_KEYDOWN;
    return int(event.key.keysym.sym);
}

int padButtonOfEvent(const SDL_Event& event, SDL_Joystick* pad, bool& down)
{
    if (!pad || (event.type != SDL_JOYBUTTONDOWN && event.type != SDL_JOYBUTTONUP))
        return -1;
    if (event.jbutton.which != SDL_JoystickIndex(pad))
        return -1;
    down = event.type == SDL_JOYBUTTONDOWN;
    return event.jbutton.button;
}

void setColourKey(SDL_Surface* picture, std::uint32_t key)
{
    SDL_SetColorKey(picture, kColourKeyFlags, key);
}

void setSurfaceAlpha(SDL_Surface* picture, std::uint8_t alpha)
{
    SDL_SetAlpha(picture, kAlphaFlag, alpha);
}

void waitStep(std::uint32_t)
{
    SDL_Delay(1);
}

}  // namespace yarn_platform
