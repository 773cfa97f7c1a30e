// The whole world as one picture, drawn with the game's own tile sheet, with
// a route's path and its pick-up points over it.
#pragma once

#include "tools/fieldcheck/map_text.h"

#include <string>
#include <vector>

namespace fieldcheck {

struct PathPoint {
    float x, y;  // the body's centre, world pixels
};

struct PickUp {
    float x, y;          // the body's centre when the item was taken
    int cellX, cellY;    // the item's cell
};

struct DrawOptions {
    std::string sheetFile = "resource/image/field.bmp";
    int scale = 1;  // 1, 2 or 4: the picture is this many times smaller
    std::vector<PathPoint> path;
    std::vector<PickUp> pickUps;
};

// Draws the grid (frame 0 of every tile, the sheet's top-left colour and
// unlisted bytes white) and writes a PNG. BadInput when the sheet cannot be
// read or the PNG cannot be written.
void drawMap(const Grid& grid, const DrawOptions& options, const std::string& pngFile);

}  // namespace fieldcheck
