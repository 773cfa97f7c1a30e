// The tile map of one game: 128 x 128 cells of 16 x 16 pixels, read from a
// text file in which each character names one tile.
#pragma once

#include "dir_ovir/world/vec2d.h"

#include <array>
#include <cstdint>
#include <string>

class GameMain;
class PlayerData;
class View;

enum TileCode : std::int32_t {
    Unlisted = -1,  // any byte not in the table: solid and invisible
    Empty = 0,
    Backdrop = 1,
    BlockU = 2,
    BlockB = 3,
    Platform = 4,  // one-way: stood on from above, passed from below and the side
    ConveyorLeft = 5,
    ConveyorRight = 6,
    Spike = 7,
    Ice = 8,
    JumpItem = 10,
    KeyItemA = 11,
    KeyItemE = 15,
    KeyItemI = 19,
    HiddenItem = 29,  // shown and taken only from 17 items held
    Start = 30,
};

constexpr int kTileCodeCount = Start + 1;         // codes 0..Start
constexpr int kFieldSize = 128;                  // cells per row and per column
constexpr int kCellSize = 16;                    // pixels per cell side
constexpr int kItemCodeFirst = 10;
constexpr int kItemCodeLast = 29;
constexpr int kHiddenItemUnlockCount = 17;

// The map characters; a character's code is the position of its first
// occurrence. The second space (code 9) is therefore never produced.
constexpr char kTileCharacters[] = " HUB~<>*I Pabcdefghijklmnopqrz@";

// The code of one map byte, -1 for a byte not in the table.
std::int32_t tileCodeOf(unsigned char byte);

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

    std::array<std::int32_t, kFieldSize * kFieldSize> tiles{};
    std::int32_t frameCount = 0;
    GameMain& game;
    PlayerData& playerData;
};
