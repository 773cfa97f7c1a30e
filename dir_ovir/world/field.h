// The tile map of one game: 128 x 128 cells of 16 x 16 pixels, read from a
// text file in which each character names one tile.
#pragma once

#include "dir_ovir/world/field_text.h"
#include "dir_ovir/world/tiles.h"
#include "dir_ovir/world/vec2d.h"

#include <array>
#include <cstdint>
#include <string>

class GameMain;
class PlayerData;
class View;

constexpr int kCellSize = 16;                    // pixels per cell side
constexpr int kHiddenItemUnlockCount = 17;
// The start position, in pixels on both axes, of a map without a Start cell.
constexpr int kDefaultStartPixel = 32;

class Field {
public:
    // Loads the game's map file (game.mapFile) for the game's record.
    explicit Field(GameMain& game);

    // Fills the grid from a map file. Raises "FILE: REASON" when the file
    // cannot be read, and "FILE: line N: ..." for a line that would put a
    // tile outside the grid.
    void load(const std::string& file);

    void tick() { ++frameCount; }
    // The start position in pixels; empties every Start cell (the last wins).
    Vec2D findStart();

    // Cell tests, column first. Outside the grid a cell reads as Unlisted.
    bool isSolid(int x, int y) const;
    bool isFloor(int x, int y) const;
    bool isSpike(int x, int y) const { return getTile(x, y) == Spike; }
    std::int32_t getTile(int x, int y) const;
    bool isItem(int x, int y) const;
    bool canTake(int x, int y) const;
    bool isHiddenItemLocked() const;
    void clearTile(int x, int y);

    // Draws the cells around the camera onto the window.
    void draw();

    FieldGrid tiles{};
    std::int32_t frameCount = 0;
    GameMain& game;
    PlayerData& playerData;
};
