// fieldcheck lint: each problem it names, found at the right line and column
// of a full-size map that is clean but for that one fault.
#include "tests/fieldcheck/tool_run.h"
#include "tests/support/fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

using namespace testing_support;
using fieldcheck_test::expectEachFailsWithItsLine;
using fieldcheck_test::FailingRuns;
using fieldcheck_test::runFieldcheck;

namespace {

// A clean 128 x 128 map: a solid border, the start at (2, 125) on the floor,
// and the twenty items in a row above it.
std::vector<std::string> cleanRows()
{
    // One wall, 126 spaces and one wall make the 128 columns. Rows are indexed first, so a cell
    // (x, y) is rows[y][x].
    std::vector<std::string> rows(128, "U" + std::string(126, ' ') + "U");
    rows[0] = rows[127] = std::string(128, 'U');
    rows[125][2] = '@';
    const std::string items = "Pabcdefghijklmnopqrz";
    // Item k stands at column 10 + 2 * k, with an empty cell between neighbours: P at 10, c at 16,
    // e at 20, g at 24, k at 32 and z at 48. The cases below rely on these columns.
    for (std::size_t k = 0; k < items.size(); ++k)
        rows[125][10 + 2 * k] = items[k];
    return rows;
}

// With 128 tiles and CR LF, a clean row takes 130 bytes, so row n starts at byte 130 * n.
std::string joined(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows)
        text += row + "\r\n";
    return text;
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The expected lines need not be the whole output: the test looks for each of them and accepts
// others.
struct LintCase {
    const char* name;
    std::function<std::string()> map;
    int status;
    std::vector<std::string> expected;  // whole lines of the output
};

// x and y count from 0 while the tool reports line and column from 1, so a tab at (5, 10) is
// expected at 11:6. The cell's former content is overwritten.
std::string withCell(int x, int y, char c)
{
    auto rows = cleanRows();
    rows[std::size_t(y)][std::size_t(x)] = c;
    return joined(rows);
}

// Built on the first call and kept, so the index a test gets as its parameter means the same case
// wherever the table is read.
const std::vector<LintCase>& cases()
{
    static const std::vector<LintCase> all = {
        {"Clean", [] { return joined(cleanRows()); }, 0, {"m.dat: ok, 20 items, start at (2, 125)"}},
        {"Tab", [] { return withCell(5, 10, '\t'); }, 1, {"m.dat:11:6: tab is not a tile"}},
        {"Digit", [] { return withCell(40, 3, '3'); }, 1, {"m.dat:4:41: digit '3' is not a tile"}},
        {"HighByte", [] { return withCell(7, 60, char(0xE9)); }, 1, {"m.dat:61:8: byte 0xE9 is not a tile"}},
        {"UnlistedLetter", [] { return withCell(9, 9, 'A'); }, 1, {"m.dat:10:10: character 'A' is not a tile"}},
        {"LfAlone",
         [] {
             std::string text = joined(cleanRows());
             const std::size_t cr = text.find("\r\n", 130 * 6);  // the end of row 6
             text.erase(cr, 1);
             return text;
         },
         1, {"m.dat:7:128: line ends with LF alone, not CR LF: the game drops its last character"}},
        {"NoLastLineEnd",
         [] {
             std::string text = joined(cleanRows());
             // Takes off just the final CR LF; the last row keeps its 128 tiles.
             text.resize(text.size() - 2);
             return text;
         },
         1, {"m.dat:128:128: last line has no CR LF line end: the game drops its last character"}},
        {"ShortLine",
         [] {
             auto rows = cleanRows();
             rows[19].pop_back();
             return joined(rows);
         },
         1, {"m.dat:20:128: 127 tiles, expected 128"}},
        {"LongLine",
         [] {
             auto rows = cleanRows();
             rows[19] += "U";
             return joined(rows);
         },
         1, {"m.dat:20:129: 129 tiles: tiles past column 128 fall outside the grid (the game refuses the file)"}},
        {"ExtraLine",
         [] {
             auto rows = cleanRows();
             rows.push_back(std::string(128, 'U'));
             return joined(rows);
         },
         1, {"m.dat:129:1: 129 lines, expected 128: rows past 128 fall outside the grid (the game refuses the file)"}},
        {"MissingLines",
         [] {
             auto rows = cleanRows();
             // Rows 0 to 125 stay. Row 125, which held the start and the twenty items, is then
             // overwritten with wall, so these are gone too; the case lists only the lines about
             // the line count and the border.
             rows.resize(126);
             rows.back() = std::string(128, 'U');
             return joined(rows);
         },
         1,
         {"m.dat:126:1: only 126 lines, expected 128",
          "m.dat:127:1: the border is open at (0, 126) (1 cell the body could leave the world through)",
          "m.dat:128:1: the border is open at (0, 127) to (127, 127) (128 cells the body could leave the world through)"}},
        {"BorderHoles",
         [] {
             auto rows = cleanRows();
             // Cells 1 to 3 become two spaces and an H. The H does not count as a closed border,
             // and the three neighbours are reported as one opening.
             rows[0].replace(1, 3, "  H");
             rows[50][127] = '~';
             // One cell, two faults: it opens the border, and as row 90 comes before row 125 it
             // counts as the first c. The regular c at (16, 125) is then the repeated one, at
             // 126:17.
             rows[90][0] = 'c';
             return joined(rows);
         },
         1,
         {"m.dat:1:2: the border is open at (1, 0) to (3, 0) (3 cells the body could leave the world through)",
          "m.dat:51:128: the border is open at (127, 50) (1 cell the body could leave the world through)",
          "m.dat:91:1: the border is open at (0, 90) (1 cell the body could leave the world through)",
          "m.dat:126:17: item 'c' repeated (first at (0, 90); there are 20 items, each once)"}},
        {"StartOnBorder", [] { return withCell(60, 127, '@'); }, 1,
         {"m.dat:128:61: the border is open at (60, 127) (1 cell the body could leave the world through)",
          "m.dat:128:61: another start cell '@' (first at (2, 125); the game starts at the last one)"}},
        {"NoStart", [] { return withCell(2, 125, ' '); }, 1,
         {"m.dat:1:1: no start cell '@' (the game would start at pixel (32, 32))"}},
        {"MissingAndRepeatedItems",
         [] {
             auto rows = cleanRows();
             rows[125][20] = ' ';  // e, a key item
             rows[125][10] = ' ';  // P
             // Row 30 comes before the item row, so the regular k at column 32 is reported as the
             // repeat, at 126:33. With the two missing items that makes the 3 errors of the
             // summary.
             rows[30][30] = 'k';
             return joined(rows);
         },
         1,
         {"m.dat:1:1: item 'P' (jump item) is missing", "m.dat:1:1: key item 'e' is missing",
          "m.dat:126:33: item 'k' repeated (first at (30, 30); there are 20 items, each once)",
          "m.dat: 3 errors, 0 warnings"}},
        {"SpikeBesideStart", [] { return withCell(3, 124, '*'); }, 0,
         {"m.dat:126:3: warning: the start cell is next to spikes",
          "m.dat: ok, 20 items, start at (2, 125), 1 warning"}},
        {"WalledInItem",
         [] {
             auto rows = cleanRows();
             rows[125][24] = ' ';  // g moves into the box
             // A closed 3 x 3 box over columns 29 to 31 and rows 40 to 42, with g in its middle at
             // (30, 41). It is a warning, so the status stays 0.
             rows[40].replace(29, 3, "UUU");
             rows[41].replace(29, 3, "UgU");
             rows[42].replace(29, 3, "UUU");
             return joined(rows);
         },
         0, {"m.dat:42:31: warning: item 'g' is walled in: no body can touch it"}},
        {"IceTrap",
         [] {
             auto rows = cleanRows();
             // A tunnel one cell high: ceiling in row 60, ice in row 62 at columns 20 to 24, and a
             // wall at (25, 61). The warning names the first ice cell, 63:21.
             rows[60].replace(20, 6, "UUUUUU");
             rows[62].replace(20, 6, "IIIIIU");
             rows[61][25] = 'U';
             return joined(rows);
         },
         0,
         {"m.dat:63:21: warning: ice under a low ceiling ends at a wall: a body stopped there cannot get going again"}},
        // A belt pushing left into a spike wall one cell past its end.
        {"ConveyorIntoSpikeWall",
         [] {
             auto rows = cleanRows();
             // Puts belt at columns 42 to 45 and floor at 41. The spike written at column 40 is
             // turned into floor two lines down, leaving the one at (40, 69), at the height of a
             // body on the belt.
             rows[70].replace(40, 6, "*U<<<<");
             rows[69][40] = '*';
             rows[70][40] = 'U';
             return joined(rows);
         },
         0,
         {"m.dat:71:43: warning: conveyor carries a body into the spikes at (40, 69) with no way out but a jump "
          "against the belt"}},
        // A belt pushing right onto spikes flush with it, up to a wall.
        {"ConveyorOntoSpikesAtAWall",
         [] {
             auto rows = cleanRows();
             // Belt at columns 60 to 63, spikes at 64 and 65 level with it, and floor at 66 with a
             // wall on top at (66, 79). The wall is what sets this case apart from the launch
             // below.
             rows[80].replace(60, 7, ">>>>**U");
             rows[79][66] = 'U';
             return joined(rows);
         },
         0,
         {"m.dat:81:61: warning: conveyor carries a body into the spikes at (64, 80) with no way out but a jump "
          "against the belt"}},
        // A launch: spikes flush with the belt and open floor past them.
        {"ConveyorLaunchOverSpikes",
         [] {
             auto rows = cleanRows();
             // Three spikes at columns 64 to 66, then floor from 67 with no wall above it. The
             // expected line is the plain one: a warning would add ", 1 warning" to it, as in
             // SpikeBesideStart, and the match would fail.
             rows[80].replace(60, 10, ">>>>***UUU");
             return joined(rows);
         },
         0, {"m.dat: ok, 20 items, start at (2, 125)"}},
    };
    return all;
}

class Lint : public testing::TestWithParam<std::size_t> {};

TEST_P(Lint, ReportsWhereTheProblemIs)
{
    const LintCase& c = cases()[GetParam()];
    ScratchDir dir;
    writeFile("m.dat", c.map());
    const auto run = runFieldcheck("lint m.dat");
    EXPECT_EQ(run.status, c.status) << run.output;
    for (const std::string& line : c.expected)
        EXPECT_TRUE(run.hasLine(line)) << "missing: " << line << "\noutput:\n" << run.output;
    // On errors the last line is the summary, and " error" matches both its singular and its
    // plural form.
    if (c.status == 1) {
        EXPECT_NE(run.lines().back().find(" error"), std::string::npos) << run.output;
    }
}

// The end of Range is exclusive, so the indices run from 0 to the last case and a new table entry
// is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(Fieldcheck, Lint, testing::Range<std::size_t>(0, cases().size()),
                         [](const testing::TestParamInfo<std::size_t>& param) {
                             return std::string(cases()[param.param].name);
                         });

// A clean map gives exactly one line; every error line has the compiler's form.
TEST(FieldcheckLint, CleanMapIsOneLineAndErrorsAreCompilerStyle)
{
    ScratchDir dir;
    writeFile("m.dat", joined(cleanRows()));
    // Counts the output's lines, since the hasLine() checks above would let extra ones pass.
    EXPECT_EQ(runFieldcheck("lint m.dat").lines().size(), 1u);

    // A single row of three tiles with a tab in it has several faults at once, enough for the more
    // than three lines asserted below.
    writeFile("m.dat", "U\tU\r\n");
    const auto run = runFieldcheck("lint m.dat");
    EXPECT_EQ(run.status, 1);
    const auto lines = run.lines();
    ASSERT_GT(lines.size(), 3u);
    // Leaves out the last line, the summary. The comparison is written i + 1 < size so that it
    // cannot wrap around on an empty list.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("m.dat:", 0), 0u) << lines[i];
}

TEST(FieldcheckLint, DefaultsToTheGamesMapFile)
{
    ScratchDir dir;
    // The case gives no map name on the command line, so the path in the output shows which file
    // was taken.
    writeFile("resource/dat/field.dat", joined(cleanRows()));
    const auto run = runFieldcheck("lint");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.hasLine("resource/dat/field.dat: ok, 20 items, start at (2, 125)")) << run.output;
}

// What is no map at all, and what is no command, gets one line and status 2.
TEST(FieldcheckLint, BadInputGetsOneLineAndStatusTwo)
{
    ScratchDir dir;
    // The length is passed because the null byte would otherwise end the string after two
    // characters.
    writeFile("binary.dat", std::string("UU\0UU\r\n", 7));
    // 5000 tiles and the CR make the 5001 bytes of the message; the LF is not counted.
    writeFile("long.dat", std::string(5000, 'U') + "\r\n");
    writeFile("bom.dat", "\xEF\xBB\xBFUUU\r\n");
    // Read as the game reads its map: no blocking on a FIFO, no endless
    // device, nothing read past the largest file a map could be.
    ASSERT_EQ(mkfifo("fifo.dat", 0644), 0);
    // The name is a link, but the expected message is about the device behind it.
    ASSERT_EQ(symlink("/dev/zero", "zero.dat"), 0);
    writeFile("huge.dat", "");
    ASSERT_EQ(truncate("huge.dat", off_t(1) << 30), 0);
    // The unreadable maps are also given to route and draw, which must refuse them with the same
    // lines as lint.
    const FailingRuns runs = {
        {"lint nothing.dat", "nothing.dat: No such file or directory"},
        {"lint binary.dat", "binary.dat: not a map file (binary data)"},
        {"lint long.dat", "long.dat: not a map file (line 1 is 5001 bytes long)"},
        {"lint bom.dat", "bom.dat: not a map file (it starts with a UTF-8 byte-order mark; save it without)"},
        {"lint fifo.dat", "fifo.dat: not a regular file"},
        {"lint zero.dat", "zero.dat: not a regular file"},
        {"lint huge.dat", "huge.dat: longer than 4198400 bytes"},
        {"route fifo.dat", "fifo.dat: not a regular file"},
        {"route huge.dat", "huge.dat: longer than 4198400 bytes"},
        {"draw zero.dat --out m.png", "zero.dat: not a regular file"},
        {"lint a.dat b.dat", "fieldcheck lint: more than one map file given"},
        {"lint --frobnicate", "fieldcheck lint: unknown option --frobnicate"},
        {"polish", "fieldcheck: unknown command 'polish' (lint, route, draw, windows, softlock or noise)"},
        {"", "fieldcheck: no command (lint, route, draw, windows, softlock or noise)"},
    };
    expectEachFailsWithItsLine(runs);
}

}  // namespace
