// Keyboard and joystick state: sampled once per frame, queried any number of
// times in between. Reads SDL through an input source that tests can replace.
//
// SDL's key and button states tell only how things stand when they are read,
// so a press and its release that both come between two samplings (a short
// tap while the loop was busy) would never be seen. The presses are therefore
// also taken from the events the frame wait drains: each press not yet shown
// is latched, and the next sampling shows it as down (pushed and held) for at
// least one frame, with one frame up in between when the key was still down
// from an earlier press. A replaced input source gives whole frames of state
// and is sampled as it is.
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

// Presses latched from the drained events, per key and per button, and what
// the events last said of each (a second "down" without an "up" between is
// the key repeating, no new press). A latch holds at most a few presses, so a
// burst of them cannot keep a key busy for long after a stall.
constexpr std::uint8_t kMostLatched = 3;
struct Latch {
    std::uint8_t presses = 0;
    bool down = false;
    bool heard = false;      // an event came since the latest sampling
    bool stateDown = false;  // SDL's own state at the latest sampling
    bool stateRose = false;  // ... and it showed a push no event had told of
};
Latch keyLatch[KEY_COUNT];
std::vector<Latch> buttonLatch;
bool anyLatched = false;
bool anyHeard = false;

// Where SDL's states change before their events are drained (the browser's
// keys as the page hears them, a pad's buttons when SDL reads the pad, keys
// that SDL took in while the video mode changed), the sampling may already
// have shown the press that the first event after it tells of: that press is
// not latched again.
void latch(Latch& entry, bool down)
{
    const bool alreadyShown = !entry.heard && entry.stateRose;
    entry.heard = true;
    anyHeard = true;
    if (down && !entry.down && !alreadyShown && entry.presses < kMostLatched) {
        ++entry.presses;
        anyLatched = true;
    }
    entry.down = down;
}

void forgetHeard()
{
    if (!anyHeard)
        return;
    for (Latch& entry : keyLatch)
        entry.heard = false;
    for (Latch& entry : buttonLatch)
        entry.heard = false;
    anyHeard = false;
}

// Whether it is down now, from SDL's state and the latched presses: down when
// a latched press is waiting, unless it was down at the sampling before; then
// it reads up once, so the waiting press is a new push.
bool sampled(Latch& entry, bool before, bool stateDown)
{
    bool now = stateDown;
    bool fromLatch = false;
    if (entry.presses > 0) {
        now = !before;
        fromLatch = now;
        if (fromLatch)
            --entry.presses;
    }
    // A press shown as pushed by the state alone, before any event told of it.
    entry.stateRose = stateDown && !entry.stateDown && !fromLatch && !before;
    entry.stateDown = stateDown;
    return now;
}

bool anyPressWaiting()
{
    for (const Latch& entry : keyLatch)
        if (entry.presses > 0)
            return true;
    for (const Latch& entry : buttonLatch)
        if (entry.presses > 0)
            return true;
    return false;
}

void forgetLatches()
{
    for (Latch& entry : keyLatch)
        entry = Latch{};
    buttonLatch.assign(buttonLatch.size(), Latch{});
    anyLatched = false;
    anyHeard = false;
}

// Reads the button count once and makes both tables, all released.
void makeButtonTables()
{
    joystickPresent = source->hasJoystick();
    buttonCount = joystickPresent ? source->buttonCount() : 0;
    if (buttonCount < 0)
        buttonCount = 0;
    buttonNow.assign(buttonCount, false);
    buttonBefore.assign(buttonCount, false);
    buttonLatch.assign(buttonCount, Latch{});
}

bool inRange(int code, int size)
{
    return code >= 0 && code < size;
}

// The d-pad steers as the stick does: a direction is held when either says so.
bool directionHeld(int direction, std::int16_t x, std::int16_t y, std::uint8_t dpad)
{
    switch (direction) {
    case YarnStickUp: return y < -AXIS_THRESHOLD || (dpad & DpadUp);
    case YarnStickDown: return y > AXIS_THRESHOLD || (dpad & DpadDown);
    case YarnStickRight: return x > AXIS_THRESHOLD || (dpad & DpadRight);
    case YarnStickLeft: return x < -AXIS_THRESHOLD || (dpad & DpadLeft);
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

void reopenJoystick()
{
    if (sdlInput.joystick) {
        SDL_JoystickClose(sdlInput.joystick);
        sdlInput.joystick = nullptr;
    }
    joystickAppeared();
    if (source == &sdlInput)
        makeButtonTables();
}

void watchPads()
{
    if (!yarn_platform::padsChanged())
        return;
    if (sdlInput.joystick) {
        SDL_JoystickClose(sdlInput.joystick);
        sdlInput.joystick = nullptr;
    }
    yarn_platform::restartPads();
    reopenJoystick();
}

int dpadFromButtons(SDL_Joystick* joystick, const DpadButtons& buttons)
{
    const int count = joystick ? SDL_JoystickNumButtons(joystick) : 0;
    const struct {
        int button;
        std::uint8_t bit;
    } parts[] = {{buttons.up, SDL_HAT_UP},
                 {buttons.down, SDL_HAT_DOWN},
                 {buttons.left, SDL_HAT_LEFT},
                 {buttons.right, SDL_HAT_RIGHT}};
    for (const auto& part : parts)
        if (!inRange(part.button, count))
            return -1;
    int bits = 0;
    for (const auto& part : parts)
        if (SDL_JoystickGetButton(joystick, part.button) == 1)
            bits |= part.bit;
    return bits;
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

void noteInputEvent(const SDL_Event& event)
{
    if (source != &sdlInput)
        return;
    bool down = false;
    const int code = yarn_platform::keyOfEvent(event, down);
    if (inRange(code, KEY_COUNT))
        latch(keyLatch[code], down);
    const int button = yarn_platform::padButtonOfEvent(event, sdlInput.joystick, down);
    if (inRange(button, buttonCount))
        latch(buttonLatch[std::size_t(button)], down);
}

void sampleInput()
{
    const bool latched = anyLatched;
    anyLatched = false;
    // A source with a key table is read straight from it: one call a frame
    // in place of one for each key, which a tool stepping the game many
    // thousand times a second feels.
    const bool* table = source->keyTable();
    for (int code = 0; code < KEY_COUNT; ++code) {
        keyBefore[code] = keyNow[code];
        keyNow[code] = sampled(keyLatch[code], keyBefore[code], table ? table[code] : source->keyDown(code));
    }
    source->update();
    for (int button = 0; button < buttonCount; ++button) {
        buttonBefore[button] = buttonNow[button];
        buttonNow[button] =
            sampled(buttonLatch[std::size_t(button)], buttonBefore[button], source->buttonDown(button));
    }
    if (latched)
        anyLatched = anyPressWaiting();
    forgetHeard();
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
    forgetLatches();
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
