#include "dir_ovir/flow/buttons.h"

#include "yarn/yarn.h"
#include "yarn/yarn_keys.h"

namespace {
// Joystick button and stick directions.
constexpr int kJumpButton = 0;
constexpr int kStickDown = 1;
constexpr int kStickRight = 2;
constexpr int kStickLeft = 3;
}  // namespace

bool jumpHeld()
{
    return Yarn_keyDown(YarnKeyZ) || Yarn_keyDown(YarnKeySpace) || Yarn_joyButtonDown(kJumpButton);
}

bool jumpPushed()
{
    return Yarn_keyPushed(YarnKeyZ) || Yarn_keyPushed(YarnKeySpace) ||
           Yarn_joyButtonPushed(kJumpButton);
}

bool leftHeld()
{
    return Yarn_keyDown(YarnKeyLeft) || Yarn_joyDirDown(kStickLeft);
}

bool rightHeld()
{
    return Yarn_keyDown(YarnKeyRight) || Yarn_joyDirDown(kStickRight);
}

bool downHeld()
{
    return Yarn_keyDown(YarnKeyDown) || Yarn_joyDirDown(kStickDown);
}
