// The SDL2 flavour of the calls that differ: the browser's (SDL2 compiled to
// WebAssembly, the window being the page's canvas) and Windows's. The game
// draws on a surface of its own in the desktop's pixel format (32-bit, red in
// bits 16..23), so every copy and blend computes the same pixels as on the
// desktop, and the flip converts it to the window's format, scaled by a whole
// number where the window is larger. What the page or the Windows desktop do
// of their own is behind yarn/sdl2/host.h.
#include "yarn/internal.h"
#include "yarn/platform.h"
#include "yarn/sdl2/host.h"
#include "yarn/sdl2/keys.h"
#include "yarn/yarn.h"

#include <string>

namespace {

SDL_Window* window = nullptr;
int flips = 0;

// The picture on a larger window: scaled by the largest whole number that
// fits, each pixel a sharp block, centred on black.
void blitInWholePixels(SDL_Surface* picture, SDL_Surface* shown)
{
    const int across = shown->w / picture->w;
    const int down = shown->h / picture->h;
    const int scale = across < down ? across : down;
    SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
    if (scale < 1) {
        SDL_BlitSurface(picture, nullptr, shown, nullptr);
        return;
    }
    SDL_Rect place{(shown->w - picture->w * scale) / 2, (shown->h - picture->h * scale) / 2,
                   picture->w * scale, picture->h * scale};
    SDL_BlitScaled(picture, nullptr, shown, &place);
}

}  // namespace

namespace yarn_platform {

SDL_Surface* openWindow(std::string_view caption, int width, int height, bool)
{
    // A page cannot start in full screen without the player's gesture; the
    // game starts windowed, on every host, and F9 asks for full screen.
    const std::string title(caption);
    yarn_host::beforeWindow();
    const int scale = yarn_host::windowScale();
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                              width * scale, height * scale, 0);
    if (!window)
        throw YarnFailure("Yarn_init: Couldn't set video mode: " +
                          whyNoWindow(width, height));
    yarn_host::windowOpened(window);

    SDL_Surface* screen =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!screen)
        throw YarnFailure("Yarn_init: Couldn't set video mode");
    return screen;
}

void setIcon(SDL_Surface* icon)
{
    SDL_SetWindowIcon(window, icon);
}

// The game's surface is the page's, whatever the Fullscreen API does to the
// canvas: there is no video mode to change.
void keepPictureThroughModeChanges(SDL_Surface*) {}

void flip(SDL_Surface* screen)
{
    if (SDL_Surface* shown = SDL_GetWindowSurface(window)) {
        if (shown->w == screen->w && shown->h == screen->h)
            SDL_BlitSurface(screen, nullptr, shown, nullptr);
        else
            blitInWholePixels(screen, shown);
        SDL_UpdateWindowSurface(window);
    }
    yarn_host::frameShown(++flips);
}

SDL_Surface* toggleFullScreen(SDL_Surface* screen)
{
    yarn_host::toggleFullScreen(window);
    return screen;
}

void settleWindow() {}

void minimise()
{
    SDL_MinimizeWindow(window);
}

void screenshotSaved(const char* file)
{
    yarn_host::screenshotSaved(file);
}

void windowEvent(const SDL_Event& event)
{
    // The browser shows a pad only once a button of it was pressed.
    if (event.type == SDL_JOYDEVICEADDED)
        yarn_detail::joystickAppeared();
    // A pad pulled out is closed; the next one there takes its place.
    if (event.type == SDL_JOYDEVICEREMOVED)
        yarn_detail::reopenJoystick();
}

bool keyDown(int code)
{
    const SDL_Scancode scancode = yarn_sdl2::scancodeFor(code);
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    return state && scancode < count && state[scancode] == 1;
}

int keyOfEvent(const SDL_Event& event, bool& down)
{
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return -1;
    down = event.type == SDL_KEYDOWN;
    return yarn_sdl2::codeFor(event.key.keysym.scancode);
}

int padButtonOfEvent(const SDL_Event& event, SDL_Joystick* pad, bool& down)
{
    if (!pad || (event.type != SDL_JOYBUTTONDOWN && event.type != SDL_JOYBUTTONUP))
        return -1;
    if (event.jbutton.which != SDL_JoystickInstanceID(pad))
        return -1;
    down = event.type == SDL_JOYBUTTONDOWN;
    return event.jbutton.button;
}

void setColourKey(SDL_Surface* picture, std::uint32_t key)
{
    // No run-length encoding here: SDL2 clips an encoded picture by walking
    // its runs from the top line, which for a tall picture copied from far
    // down costs more in WebAssembly than the copies themselves. The pixels copied are
    // the same either way.
    SDL_SetColorKey(picture, SDL_TRUE, key);
}

void setSurfaceAlpha(SDL_Surface* picture, std::uint8_t alpha)
{
    SDL_SetSurfaceAlphaMod(picture, alpha);
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
}

void waitStep(std::uint32_t remainingMs)
{
    yarn_host::waitStep(remainingMs);
}

}  // namespace yarn_platform
