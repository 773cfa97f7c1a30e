// The game's five buttons: each merges a key, a second key where there is one,
// and a joystick control into one answer. They only read the input tables
// sampled at the last frame wait, so they may be called any number of times.
#pragma once

bool jumpHeld();    // z, space or joystick button 0 down
bool jumpPushed();  // z, space or joystick button 0 newly pressed
bool leftHeld();    // left arrow or stick left
bool rightHeld();   // right arrow or stick right
bool downHeld();    // down arrow or stick down
