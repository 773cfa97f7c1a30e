// The map file: one byte per tile, the last byte of every line ignored.
#include "dir_ovir/world/field_text.h"
#include "tests/player/bench.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

using bench::MapText;
using bench::PlayBench;
using testing_support::writeFile;

namespace {

using Grid = std::array<std::int32_t, kFieldSize * kFieldSize>;

// One expected tile: column x, row y and the code the loader should store there. The codes written
// as plain numbers below match the table characters, such as 2 for U, 3 for B and 4 for ~.
struct Cell {
    int x, y;
    std::int32_t code;
};

// Empty everywhere but for the cells listed.
Grid gridWith(const std::vector<Cell>& cells)
{
    // The braces matter: they set every cell to 0, the code of Empty. Without them the array would
    // hold indeterminate values and the comparisons would fail at random.
    Grid grid{};
    // Cells are stored row by row, so (2, 1) lands at index 1 * 128 + 2 = 130. If a cell is listed
    // twice, the later entry wins.
    for (const Cell& c : cells)
        grid[std::size_t(c.y * kFieldSize + c.x)] = c.code;
    return grid;
}

// "" when equal, else the first cell that differs.
std::string firstDifference(const Grid& got, const Grid& want)
{
    // Turns the flat index back into a cell: 130 % 128 = 2 is the column and 130 / 128 = 1 the
    // row.
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != want[i]) {
            return "cell (" + std::to_string(i % kFieldSize) + ", " +
                   std::to_string(i / kFieldSize) + ") is " + std::to_string(got[i]) +
                   ", expected " + std::to_string(want[i]);
        }
    }
    // Callers compare the result with "", so a failed check prints the one cell that is wrong
    // instead of two grids of 16384 numbers.
    return "";
}

// n cells of one code from (x, y), one step of (dx, dy) apart, then more.
std::vector<Cell> line(int x, int y, int dx, int dy, int n, std::int32_t code,
                       std::vector<Cell> more = {})
{
    // more is a copy that the new cells are appended to, so calls can nest. line(0, 0, 1, 0, 128,
    // 2, {{0, 1, 3}}) gives 129 cells: row 0 full of code 2, and code 3 at the start of row 1.
    for (int i = 0; i < n; ++i)
        more.push_back({x + i * dx, y + i * dy, code});
    return more;
}

// s may be longer than one character, so repeat("U\r\n", 128) gives 128 whole lines, 384 bytes. An
// n of 0 gives an empty string.
std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Turns the outcome of a load into text, so that accepted and refused maps can share one table.
// Only YarnFailure is caught; an exception of another type leaves the function and fails the test.
std::string loadFailure(Field& field, const std::string& file)
{
    try {
        field.load(file);
    } catch (const YarnFailure& failure) {
        return failure.what();
    }
    return "(no failure)";
}

}  // namespace

TEST(FieldLoad, BytesBecomeCellsRowByRow)
{
    PlayBench b(MapText(4, 4));
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Cell> cells;
    };
    // The byte dropped from each line is the one before its LF, whatever it is. With CR LF that is
    // the CR and no tile is lost, but "UB\n" keeps only the U. A line left with no tiles still
    // counts as a row, which is why the B in "\r\nU\nB\r\n" lands in row 2.
    const Case cases[] = {
        {"CR LF line", "UBU\r\n", {{0, 0, 2}, {1, 0, 3}, {2, 0, 2}}},
        {"last line without a line end loses its last byte", "UBU\r\nUBU", {{0, 0, 2}, {1, 0, 3}, {2, 0, 2}, {0, 1, 2}, {1, 1, 3}}},
        {"final CR LF", "U\r\nBB\r\n", {{0, 0, 2}, {0, 1, 3}, {1, 1, 3}}},
        {"LF-only lines lose a tile", "UB\nU\n", {{0, 0, 2}}},
        {"lines of 0 or 1 byte store nothing", "\r\nU\nB\r\n", {{0, 2, 3}}},
        {"every table character", " HUB~<>*I Pahrz@\r\n",
         {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}, {5, 0, 5}, {6, 0, 6}, {7, 0, 7}, {8, 0, 8},
          {9, 0, 0}, {10, 0, 10}, {11, 0, 11}, {12, 0, 18}, {13, 0, 28}, {14, 0, 29}, {15, 0, 30}}},
        {"bytes not in the table", std::string("\tx5A\x80\xff", 6) + std::string(1, '\0') + "hu\r\n",
         {{0, 0, -1}, {1, 0, -1}, {2, 0, -1}, {3, 0, -1}, {4, 0, -1}, {5, 0, -1}, {6, 0, -1},
          {7, 0, 18}, {8, 0, -1}}},
        {"128 tiles fill a row and no more", repeat("U", 128) + "\r\nB\r\n",
         line(0, 0, 1, 0, 128, 2, {{0, 1, 3}})},
        {"128 rows, then lines without tiles", repeat("U\r\n", 128) + "\r\n\r\n",
         line(0, 0, 0, 1, 128, 2)},
        {"an empty file", "", {}},
    };
    // All cases load into the same field, so each one also needs load to clear what the last one
    // stored. "final CR LF" expects (1, 0) to be Empty, though the case before it put a B there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("map.dat", c.bytes);
        b.field().load("map.dat");
        EXPECT_EQ(firstDifference(b.field().tiles, gridWith(c.cells)), "");
    }
}

// The big map fills four cells in each of three rows and the small one only two cells. Comparing
// the whole grid shows any leftover, such as the U at (2, 0).
TEST(FieldLoad, LoadingAgainStartsFromAnEmptyGrid)
{
    PlayBench b(MapText(4, 4));
    writeFile("big.dat", "UUUU\r\nBBBB\r\nHHHH\r\n");
    writeFile("small.dat", "~~\r\n");
    b.field().load("big.dat");
    b.field().load("small.dat");
    EXPECT_EQ(firstDifference(b.field().tiles, gridWith({{0, 0, 4}, {1, 0, 4}})), "");
}

TEST(FieldLoad, MapsBeyondTheGridAreRejectedWithTheLine)
{
    PlayBench b(MapText(4, 4));
    const std::pair<std::string, std::string> cases[] = {
        {repeat("U", 129) + "\r\n", "big.dat: line 1: more than 128 tiles"},
        {"U\r\n" + repeat("B", 129), "(no failure)"},  // its last byte is not a tile
        {"U\r\n" + repeat("B", 130), "big.dat: line 2: more than 128 tiles"},
        {repeat("U\r\n", 129), "big.dat: line 129: more than 128 rows"},
        {repeat("U\r\n", 128) + "\r\nUU", "big.dat: line 130: more than 128 rows"},
        // The read stops one byte past the largest map, 128 full rows with CR LF.
        {repeat(repeat("U", 128) + "\r\n", 128), "(no failure)"},
        {repeat(repeat("U", 128) + "\r\n", 128) + "\r\n", "big.dat: line 129: more than 128 rows"},
        {repeat("\n", 128 * 130 + 1), "big.dat: line 129: more than 128 rows"},
        {repeat("U", 1 << 20), "big.dat: line 1: more than 128 tiles"},
    };
    for (const auto& [bytes, message] : cases) {
        writeFile("big.dat", bytes);
        EXPECT_EQ(loadFailure(b.field(), "big.dat"), message);
    }
}

// The reading fieldcheck shows a designer: what fits the grid is kept, what
// lands past it is left out, and the first line the game refuses is named.
TEST(FieldText, KeepsWhatFitsAndNamesTheFirstLinePastTheGrid)
{
    const struct {
        std::string text;
        Grid grid;
        std::string failure;
    } cases[] = {
        {repeat("U", 130) + "\r\n" + "B\r\n" + repeat("U", 131) + "\r\n",
         gridWith(line(0, 0, 1, 0, 128, BlockU, line(0, 2, 1, 0, 128, BlockU, {{0, 1, BlockB}}))),
         "line 1: more than 128 tiles"},
        {repeat("U\r\n", 128) + "BB\r\n" + repeat("B", 200),
         gridWith(line(0, 0, 0, 1, 128, BlockU)), "line 129: more than 128 rows"},
        {"\xEF\xBB\xBFUU\r\n", Grid{},
         "line 1: starts with a UTF-8 byte-order mark; save the map without it"},
        {"UB\r\n", gridWith({{0, 0, BlockU}, {1, 0, BlockB}}), ""},
    };
    for (const auto& c : cases) {
        const FieldReading reading = readFieldText(c.text);
        EXPECT_EQ(reading.failure, c.failure);
        EXPECT_EQ(firstDifference(reading.tiles, c.grid), "") << c.failure;
    }
}

// The message starts with the path as it was given. A directory exists but is no map, so it gets a
// reason of its own. The last part checks that the failure also leaves the GameMain constructor,
// so no game exists without its map.
TEST(FieldLoad, AnUnreadableFileFailsWithTheSystemsReason)
{
    PlayBench b(MapText(4, 4));
    EXPECT_EQ(loadFailure(b.field(), "resource/dat/none.dat"),
              "resource/dat/none.dat: No such file or directory");
    EXPECT_EQ(loadFailure(b.field(), "resource"), "resource: not a regular file");
    try {
        GameMain game(b.data, "nothing.dat");
        ADD_FAILURE() << "a game without its map was built";
    } catch (const YarnFailure& failure) {
        EXPECT_STREQ(failure.what(), "nothing.dat: No such file or directory");
    }
}
