// Key codes by name. A key code is the SDL 1.2 key symbol and indexes the
// media layer's key tables (Yarn_keyDown, Yarn_keyPushed, YarnManualInput).
// The game, its tools and its tests name keys only through this header, and
// the web page learns the same keys from it at build time (front/page_facts.cpp).
#pragma once

// Each key once: its name, its SDL 1.2 code and the browser's name for it
// (KeyboardEvent.code).
#define YARN_KEY_TABLE(KEY)          \
    KEY(Space, 32, "Space")          \
    KEY(Escape, 27, "Escape")        \
    KEY(Z, 122, "KeyZ")              \
    KEY(Up, 273, "ArrowUp")          \
    KEY(Down, 274, "ArrowDown")      \
    KEY(Right, 275, "ArrowRight")    \
    KEY(Left, 276, "ArrowLeft")      \
    KEY(F5, 286, "F5")               \
    KEY(F9, 290, "F9")               \
    KEY(F10, 291, "F10")             \
    KEY(F12, 293, "F12")

enum YarnKey : int {
#define YARN_KEY_ENUM(name, code, browserName) YarnKey##name = code,
    YARN_KEY_TABLE(YARN_KEY_ENUM)
#undef YARN_KEY_ENUM
};
