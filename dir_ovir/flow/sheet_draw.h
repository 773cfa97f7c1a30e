// Copies one region of a sheet (sheet_layout.h) to the window.
#pragma once

#include "dir_ovir/flow/sheet_layout.h"
#include "yarn/yarn.h"

// Called by the scenes and the player's drawing: the region r of the picture
// stored under key, with its top-left corner at window position (x, y).
inline void drawSheetRect(std::string_view key, const SheetRect& r, int x, int y)
{
    Yarn_draw(key, x, y, r.x, r.y, r.w, r.h);
}
