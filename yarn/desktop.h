// Choices the media layer makes for a player's desktop: how large the window
// opens. Kept free of SDL so tests can check the rule on plain numbers.
#pragma once

// The window keeps the game's own size in pixels on screen times a whole
// number: the largest scale whose window still fits in 85 % of the desktop,
// so the window leaves room for panels and frames. At least 1, also for an
// unknown (zero) or a tiny desktop. Called by Yarn_init before the video mode
// is set, with the desktop's size and the game's window size.
int Yarn_windowScale(int desktopWidth, int desktopHeight, int width, int height);
