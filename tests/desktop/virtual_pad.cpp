// The few SDL2 calls a virtual pad takes, looked up by name in the SDL2
// library already loaded by sdl12-compat. They are declared here from the
// arguments they take; the game's own code never calls SDL2.
#include "tests/desktop/virtual_pad.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>

namespace desktop_test {

namespace {

// Makes and drives a fake joystick through a table of function pointers that the VirtualPad
// constructor fills. The constructor then starts SDL2's joystick side, attaches the device,
// registers a mapping if a layout was given, and opens the device. A failure on the way leaves
// error_ set and handle_ null, and the state setters and report() then do nothing. The table is
// shared by the pads of the process.
constexpr std::uint32_t kInitJoystick = 0x200;
constexpr std::uint32_t kInitGameController = 0x2000;
constexpr int kJoystickTypeUnknown = 0;

// SDL2's joystick GUID: 16 bytes, passed by value.
struct Guid {
    std::uint8_t data[16];
};

// dlsym gives untyped addresses, so the compiler cannot check these signatures against SDL2. A
// wrong argument or return type here would show up only when the call is made.
struct Sdl2 {
    int (*initSubSystem)(std::uint32_t) = nullptr;
    const char* (*getError)() = nullptr;
    int (*attachVirtual)(int type, int axes, int buttons, int hats) = nullptr;
    Guid (*deviceGuid)(int index) = nullptr;
    void (*guidString)(Guid guid, char* text, int size) = nullptr;
    int (*addMapping)(const char* mapping) = nullptr;
    void* (*open)(int index) = nullptr;
    int (*setButton)(void* joystick, int button, std::uint8_t value) = nullptr;
    int (*setAxis)(void* joystick, int axis, std::int16_t value) = nullptr;
    int (*setHat)(void* joystick, int hat, std::uint8_t value) = nullptr;
    void (*update)() = nullptr;
    void (*close)(void* joystick) = nullptr;
    int (*detach)(int index) = nullptr;
};

// F is deduced from the table member passed in, so the address is cast to exactly the signature
// declared there.
template <typename F>
bool find(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

bool load(Sdl2& sdl, std::string& error)
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process. Without it SDL2
    // could be loaded here, and the pad would exist in a library the game does not use.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library) {
        error = "SDL2 is not loaded in this process";
        return false;
    }
    // The chain stops at the first name not found, so the dlerror() text below belongs to that
    // name.
    const bool all = find(library, "SDL_InitSubSystem", sdl.initSubSystem) &&
                     find(library, "SDL_GetError", sdl.getError) &&
                     find(library, "SDL_JoystickAttachVirtual", sdl.attachVirtual) &&
                     find(library, "SDL_JoystickGetDeviceGUID", sdl.deviceGuid) &&
                     find(library, "SDL_JoystickGetGUIDString", sdl.guidString) &&
                     find(library, "SDL_GameControllerAddMapping", sdl.addMapping) &&
                     find(library, "SDL_JoystickOpen", sdl.open) &&
                     find(library, "SDL_JoystickSetVirtualButton", sdl.setButton) &&
                     find(library, "SDL_JoystickSetVirtualAxis", sdl.setAxis) &&
                     find(library, "SDL_JoystickSetVirtualHat", sdl.setHat) &&
                     find(library, "SDL_JoystickUpdate", sdl.update) &&
                     find(library, "SDL_JoystickClose", sdl.close) &&
                     find(library, "SDL_JoystickDetachVirtual", sdl.detach);
    if (!all)
        error = std::string("SDL2 lacks a virtual joystick call: ") + dlerror();
    return all;
}

Sdl2 sdl2;

}  // namespace

VirtualPad::VirtualPad(int axes, int buttons, int hats, const std::string& layout)
{
    // A window that never has focus would otherwise get no pad events.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    if (!load(sdl2, error_))
        return;
    if (sdl2.initSubSystem(kInitJoystick | kInitGameController) < 0) {
        error_ = std::string("SDL2 joystick start: ") + sdl2.getError();
        return;
    }
    const int index = sdl2.attachVirtual(kJoystickTypeUnknown, axes, buttons, hats);
    // Kept before the later steps can fail, so unplug() can still detach a device whose mapping or
    // opening failed. A negative index makes unplug() skip the detach.
    index_ = index;
    if (index < 0) {
        error_ = std::string("SDL_JoystickAttachVirtual: ") + sdl2.getError();
        return;
    }
    if (!layout.empty()) {
        // SDL looks a mapping up by the GUID without its name checksum
        // (bytes 2 and 3), so that is the form to register it under.
        Guid guid = sdl2.deviceGuid(index);
        guid.data[2] = guid.data[3] = 0;
        // 16 bytes at two hex digits each make 32 characters, plus the terminating null.
        char text[33] = {};
        sdl2.guidString(guid, text, sizeof text);
        const std::string mapping = std::string(text) + ",Test Pad," + layout;
        if (sdl2.addMapping(mapping.c_str()) < 0) {
            error_ = std::string("SDL_GameControllerAddMapping: ") + sdl2.getError();
            return;
        }
    }
    handle_ = sdl2.open(index);
    if (!handle_)
        error_ = std::string("SDL_JoystickOpen: ") + sdl2.getError();
}

void VirtualPad::button(int button, bool down)
{
    if (handle_)
        sdl2.setButton(handle_, button, down ? 1 : 0);
}

void VirtualPad::axis(int axis, std::int16_t value)
{
    if (handle_)
        sdl2.setAxis(handle_, axis, value);
}

void VirtualPad::hat(int hat, std::uint8_t bits)
{
    if (handle_)
        sdl2.setHat(handle_, hat, bits);
}

// Closes the handle before detaching the device behind it. Both members are reset, so a second
// call does nothing.
void VirtualPad::unplug()
{
    if (handle_)
        sdl2.close(handle_);
    handle_ = nullptr;
    if (index_ >= 0)
        sdl2.detach(index_);
    index_ = -1;
}

void VirtualPad::report()
{
    if (handle_)
        sdl2.update();
}

}  // namespace desktop_test
