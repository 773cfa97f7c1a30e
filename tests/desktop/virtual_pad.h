// A pad for tests on machines that have none: a virtual joystick made in the
// SDL2 library that sdl12-compat runs on, inside this process. The game sees
// it through SDL 1.2 like any pad plugged in before start-up.
#pragma once

#include <cstdint>
#include <string>

namespace desktop_test {

class VirtualPad {
public:
    // Makes a joystick with this many axes, buttons and hats. A non-empty
    // layout ("a:b3,leftx:a2,...") becomes its controller mapping, so SDL
    // counts it as a known pad. Made before Yarn_init, it is there at
    // start-up; made later, it is plugged in while the game runs. ok() is
    // false (and error() says why) when SDL2 cannot be reached.
    // The device lives until unplug() or until SDL shuts down with Yarn_quit.
    VirtualPad(int axes, int buttons, int hats, const std::string& layout);
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ok() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // Raw states, as the pad's own hardware would report them.
    void button(int button, bool down);
    void axis(int axis, std::int16_t value);
    void hat(int hat, std::uint8_t bits);
    // Reports the states set so far as a pad's driver would, one event for
    // each change, without the game's sampling. A virtual pad keeps only its
    // latest states, so a press and its release each need their own report.
    void report();
    // Pulls the pad out.
    void unplug();

private:
    void* handle_ = nullptr;  // SDL2's SDL_Joystick of the virtual device
    int index_ = -1;          // its device index when it was plugged in
    std::string error_;
};

}  // namespace desktop_test
