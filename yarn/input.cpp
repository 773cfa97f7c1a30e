// Keyboard and joystick state: sampled once per frame, queried any number of
// times in between. Reads SDL through an input source that tests can replace.
#include "yarn/internal.h"
#include "yarn/platform.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <vector>

namespace {

// The shipped source: SDL's key state table and joystick 0.
class SdlInput : public YarnInputSource {
public:
    SDL_Joystick* joystick = nullptr;

    void update() override { SDL_JoystickUpdate(); }
    bool keyDown(int code) override { return yarn_platform::keyDown(code); }
    bool hasJoystick() override { return joystick != nullptr; }
    int buttonCount() override { return joystick ? SDL_JoystickNumButtons(joystick) : 0; }
    bool buttonDown(int button) override
    {
        return SDL_JoystickGetButton(joystick, button) == 1;
    }
    std::int16_t axis(int a) override { return SDL_JoystickGetAxis(joystick, a); }
    std::uint8_t dpad() override { return yarn_platform::readDpad(joystick); }
};

SdlInput sdlInput;
YarnInputSource* source = &sdlInput;

bool keyNow[KEY_COUNT] = {};
bool keyBefore[KEY_COUNT] = {};
bool joystickPresent = false;
int buttonCount = 0;
std::vector<bool> buttonNow;
std::vector<bool> buttonBefore;
std::int16_t stickXNow = 0, stickYNow = 0;
std::int16_t stickXBefore = 0, stickYBefore = 0;
std::uint8_t dpadNow = 0, dpadBefore = 0;

// Reads the button count once and makes both tables, all released.
void makeButtonTables()
{
    joystickPresent = source->hasJoystick();
    buttonCount = joystickPresent ? source->buttonCount() : 0;
    if (buttonCount < 0)
        buttonCount = 0;
    buttonNow.assign(buttonCount, false);
    buttonBefore.assign(buttonCount, false);
}

bool inRange(int code, int size)
{
    return code >= 0 && code < size;
}

// The d-pad steers as the stick does: a direction is held when either says so.
bool directionHeld(int direction, std::int16_t x, std::int16_t y, std::uint8_t dpad)
{
    switch (direction) {
    case 0: return y < -AXIS_THRESHOLD || (dpad & DpadUp);
    case 1: return y > AXIS_THRESHOLD || (dpad & DpadDown);
    case 2: return x > AXIS_THRESHOLD || (dpad & DpadRight);
    case 3: return x < -AXIS_THRESHOLD || (dpad & DpadLeft);
    default: return false;
    }
}

}  // namespace

namespace yarn_detail {

void openJoystick()
{
    if (SDL_NumJoysticks() > 0) {
        sdlInput.joystick = SDL_JoystickOpen(0);
        if (!sdlInput.joystick)
            throw YarnFailure(SDL_GetError());
    }
    makeButtonTables();
}

void joystickAppeared()
{
    if (sdlInput.joystick || SDL_NumJoysticks() <= 0)
        return;
    sdlInput.joystick = SDL_JoystickOpen(0);
    if (source == &sdlInput)
        makeButtonTables();
}

void joystickGone()
{
    closeJoystick();
    joystickAppeared();
}

void closeJoystick()
{
    if (sdlInput.joystick) {
        SDL_JoystickClose(sdlInput.joystick);
        sdlInput.joystick = nullptr;
    }
    if (source == &sdlInput)
        makeButtonTables();
}

void sampleInput()
{
    for (int code = 0; code < KEY_COUNT; ++code) {
        keyBefore[code] = keyNow[code];
        keyNow[code] = source->keyDown(code);
    }
    source->update();
    for (int button = 0; button < buttonCount; ++button) {
        buttonBefore[button] = buttonNow[button];
        buttonNow[button] = source->buttonDown(button);
    }
    stickXBefore = stickXNow;
    stickYBefore = stickYNow;
    stickXNow = joystickPresent ? source->axis(0) : 0;
    stickYNow = joystickPresent ? source->axis(1) : 0;
    dpadBefore = dpadNow;
    dpadNow = joystickPresent ? source->dpad() : 0;
}

}  // namespace yarn_detail

void Yarn_sampleInput()
{
    yarn_detail::sampleInput();
}

void Yarn_setInputSource(YarnInputSource* replacement)
{
    source = replacement ? replacement : &sdlInput;
    makeButtonTables();
}

bool Yarn_keyDown(int code)
{
    return inRange(code, KEY_COUNT) && keyNow[code];
}

bool Yarn_keyPushed(int code)
{
    return inRange(code, KEY_COUNT) && keyNow[code] && !keyBefore[code];
}

bool Yarn_joyButtonDown(int button)
{
    return joystickPresent && inRange(button, buttonCount) && buttonNow[button];
}

bool Yarn_joyButtonPushed(int button)
{
    return joystickPresent && inRange(button, buttonCount) && buttonNow[button] &&
           !buttonBefore[button];
}

bool Yarn_joyDirDown(int direction)
{
    return joystickPresent && directionHeld(direction, stickXNow, stickYNow, dpadNow);
}

bool Yarn_joyDirPushed(int direction)
{
    return joystickPresent && directionHeld(direction, stickXNow, stickYNow, dpadNow) &&
           !directionHeld(direction, stickXBefore, stickYBefore, dpadBefore);
}

int Yarn_buttonCount()
{
    return buttonCount;
}
