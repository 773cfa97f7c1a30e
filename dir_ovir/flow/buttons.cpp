/*
 * Merges keyboard and joystick into one yes-or-no answer per action, so callers need not know
 * which device was used. Either device is enough, and jumping has separate queries for held and
 * pushed.
 */
#include "dir_ovir/flow/buttons.h"

#include "yarn/yarn.h"
#include "yarn/yarn_keys.h"

namespace {
// The joystick button that jumps and confirms.
constexpr int kJumpButton = 0;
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
    return Yarn_keyDown(YarnKeyLeft) || Yarn_joyDirDown(YarnStickLeft);
}

bool rightHeld()
{
    return Yarn_keyDown(YarnKeyRight) || Yarn_joyDirDown(YarnStickRight);
}

bool downHeld()
{
    return Yarn_keyDown(YarnKeyDown) || Yarn_joyDirDown(YarnStickDown);
}
