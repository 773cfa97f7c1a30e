// A map file as the level designer wrote it: its bytes, its lines, and the
// grid the game's loader would make of them.
#pragma once

#include "dir_ovir/world/field.h"
#include "dir_ovir/world/field_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace fieldcheck {

// Input the tool cannot work on at all (unreadable file, not a map, a route
// that does not parse, a bad command line): one line of text, exit status 2.
class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An output file that could not be written whole ("FILE: No space left on
// device"); the earlier file is left as it was. One line, exit status 1.
class WriteFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int kGridSize = kFieldSize;
using Grid = FieldGrid;

// A line of the file, split as the game splits it.
using MapLine = FieldLine;

struct MapText {
    std::string file;
    std::vector<unsigned char> bytes;
    std::vector<MapLine> lines;  // a final line feed starts no further line

    unsigned char at(const MapLine& line, std::size_t column) const
    {
        return bytes[line.start + column];
    }
};

// Reads and splits a map file. Raises BadInput for a file that cannot be read
// or is plainly no map (binary data, absurdly long lines or many lines, a
// UTF-8 byte-order mark, which the game refuses).
MapText readMapText(const std::string& file);

// The grid the game's loader makes: the last byte of each line is dropped;
// what would land outside the 128 x 128 grid is left out here (the game
// refuses such a file).
Grid gridOf(const MapText& text);

inline std::int32_t cellAt(const Grid& grid, int x, int y)
{
    if (x < 0 || y < 0 || x >= kGridSize || y >= kGridSize)
        return -1;
    return grid[std::size_t(y) * kGridSize + std::size_t(x)];
}

// The game's tests on one code, as the map answers them for a cell.
bool codeIsItem(std::int32_t code);
bool codeIsSolid(std::int32_t code);
// The map character of a code, '?' for -1.
char characterOf(std::int32_t code);

// The longest map file read: kMostMapLines lines of kLongestMapLine bytes.
// Far beyond any map (16,640 bytes), near to any file that is something else.
constexpr std::size_t kLongestMapLine = 1024;
constexpr std::size_t kMostMapLines = 4096;
constexpr std::size_t kLongestMapBytes = kMostMapLines * (kLongestMapLine + 1);

// Reads a whole regular file of at most limit bytes, as the game reads its
// map: never blocking on a FIFO nor reading an endless device; BadInput
// "FILE: REASON" when it cannot ("not a regular file", "longer than N bytes").
std::string readWholeFile(const std::string& file, std::size_t limit);

}  // namespace fieldcheck
