// The map text: how the bytes of a map file become the grid, and what a map
// may not be. One pure reading, used by Field::load, by fieldcheck (which
// shows a designer what the game would make of a file) and by the map fuzzer.
#pragma once

#include "dir_ovir/world/tiles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kFieldSize = 128;  // cells per row and per column

using FieldGrid = std::array<std::int32_t, kFieldSize * kFieldSize>;

// The most bytes a map can have: every row full, with its CR LF.
constexpr std::size_t kLineEndBytes = 2;
constexpr std::size_t kLargestMapBytes = std::size_t(kFieldSize) * (kFieldSize + kLineEndBytes);

// One line of a map text: length bytes from start, up to a line feed or the
// end of the text. Its last byte (the carriage return of a CR LF line) is not
// a tile.
struct FieldLine {
    std::size_t start = 0;
    std::size_t length = 0;  // the CR included, the line feed not
    bool endsWithLineFeed = false;

    std::size_t tileCount() const { return length >= 2 ? length - 1 : 0; }
    std::size_t next() const { return start + length + 1; }
};

// The line that starts at byte start of text (start < text.size()). A text
// that ends with a line feed has no further line after it.
FieldLine fieldLineAt(std::string_view text, std::size_t start);

// Some editors start a UTF-8 text with these three bytes; the map's tiles are
// plain bytes, and a mark taken for three tiles would make line 1 too long.
bool startsWithByteOrderMark(std::string_view text);

struct FieldReading {
    FieldGrid tiles{};    // what would land outside the grid is left out
    std::string failure;  // "" for a map; else why the game refuses it: "line N: ..."
};

// Reads a map text. moreFollows says the file goes on past text (the game
// reads no more than kLargestMapBytes): only more rows can be there.
FieldReading readFieldText(std::string_view text, bool moreFollows = false);
