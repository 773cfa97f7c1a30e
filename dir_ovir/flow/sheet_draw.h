// Copies one region of a sheet (sheet_layout.h) to the window, and fills.
#pragma once

#include "dir_ovir/flow/sheet_layout.h"
#include "yarn/yarn.h"

struct FillColour {
    int red, green, blue;
};
// Every scene is drawn on white.
constexpr FillColour kWhite{255, 255, 255};
constexpr FillColour kBlack{0, 0, 0};

// Fills the rectangle r of the window.
inline void fillWindowRect(const SheetRect& r, FillColour colour)
{
    Yarn_fillRect(r.x, r.y, r.w, r.h, colour.red, colour.green, colour.blue);
}
// Fills the whole window: the first step of every scene's drawing.
inline void fillWindow(FillColour colour)
{
    fillWindowRect({0, 0, kWindowWidth, kWindowHeight}, colour);
}

// Called by the scenes and the player's drawing: the region r of the picture
// stored under key, with its top-left corner at window position (x, y).
inline void drawSheetRect(std::string_view key, const SheetRect& r, int x, int y)
{
    Yarn_draw(key, x, y, r.x, r.y, r.w, r.h);
}
