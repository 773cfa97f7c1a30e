// Key codes by name. A key code is the SDL 1.2 key symbol and indexes the
// media layer's key tables (Yarn_keyDown, Yarn_keyPushed, YarnManualInput).
// The game, its tools and its tests name keys only through this header.
#pragma once

enum YarnKey : int {
    YarnKeySpace = 32,
    YarnKeyEscape = 27,
    YarnKeyZ = 122,
    YarnKeyUp = 273,
    YarnKeyDown = 274,
    YarnKeyRight = 275,
    YarnKeyLeft = 276,
    YarnKeyF5 = 286,
    YarnKeyF9 = 290,
    YarnKeyF10 = 291,
    YarnKeyF12 = 293,
};
