#include "dir_ovir/flow/buttons.h"

#include "yarn/yarn.h"

namespace {
// SDL 1.2 key codes.
constexpr int kKeyZ = 122;
constexpr int kKeySpace = 32;
constexpr int kKeyDown = 274;
constexpr int kKeyRight = 275;
constexpr int kKeyLeft = 276;
// Joystick button and stick directions.
constexpr int kJumpButton = 0;
constexpr int kStickDown = 1;
constexpr int kStickRight = 2;
constexpr int kStickLeft = 3;
}  // namespace

bool jumpHeld()
{
    return Yarn_keyDown(kKeyZ) || Yarn_keyDown(kKeySpace) || Yarn_joyButtonDown(kJumpButton);
}

bool jumpPushed()
{
    return Yarn_keyPushed(kKeyZ) || Yarn_keyPushed(kKeySpace) ||
           Yarn_joyButtonPushed(kJumpButton);
}

bool leftHeld()
{
    return Yarn_keyDown(kKeyLeft) || Yarn_joyDirDown(kStickLeft);
}

bool rightHeld()
{
    return Yarn_keyDown(kKeyRight) || Yarn_joyDirDown(kStickRight);
}

bool downHeld()
{
    return Yarn_keyDown(kKeyDown) || Yarn_joyDirDown(kStickDown);
}
