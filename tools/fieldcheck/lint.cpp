/*
 * Checks a map twice over: as raw bytes, where line ends, line lengths and foreign characters
 * show, and as the grid gridOf makes of them, where the border, start, items and floor hazards are
 * judged. Linter runs the passes one after another; each reads the shared text or grid and appends
 * to one shared result, and a finding in one pass does not stop the next. The passes don't depend
 * on each other's findings, so their order decides only which message comes first at the same
 * position. A final sort puts everything in file order. Grid cells count from 0 and diagnostics
 * from 1, so each report adds 1 to row and column.
 */
#include "tools/fieldcheck/lint.h"

#include "dir_ovir/world/field.h"

#include <algorithm>
#include <cstdio>

namespace fieldcheck {

namespace {

const std::string kGridText = std::to_string(kGridSize);

// The unsigned type matters: bytes from 0x80 up stay above 0x7F and reach the hex form instead of
// comparing as negative. A space fails the > 0x20 test, so it is shown as "byte 0x20" rather than
// as an invisible quoted character.
std::string describeByte(unsigned char byte)
{
    if (byte == '\t')
        return "tab";
    if (byte == '\r')
        return "carriage return";
    if (byte >= '0' && byte <= '9')
        return std::string("digit '") + char(byte) + "'";
    if (byte > 0x20 && byte < 0x7F)
        return std::string("character '") + char(byte) + "'";
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte 0x%02X", unsigned(byte));
    return hex;
}

std::string cellText(int x, int y)
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string itemName(std::int32_t code)
{
    std::string name = std::string("item '") + characterOf(code) + "'";
    if (code == JumpItem)
        name += " (jump item)";
    else if (code == HiddenItem)
        name += " (hidden item)";
    else if (code == KeyItemA || code == KeyItemE || code == KeyItemI)
        name = std::string("key item '") + characterOf(code) + "'";
    return name;
}

// Serves one run: result_ is only ever added to, so a second run() on the same object would report
// everything twice.
class Linter {
public:
    explicit Linter(const MapText& text) : text_(text), grid_(gridOf(text)) {}

    LintResult run()
    {
        checkLines();
        checkBorder();
        checkStart();
        checkItems();
        warnIce();
        warnConveyors();
        // Findings arrive pass by pass, not by position. The stable sort keeps pass order where
        // line and column are equal, as for the several "is missing" errors that all sit at 1:1.
        std::stable_sort(result_.diagnostics.begin(), result_.diagnostics.end(),
                         [](const Diagnostic& a, const Diagnostic& b) {
                             return a.line != b.line ? a.line < b.line : a.column < b.column;
                         });
        return result_;
    }

private:
    // An error makes the lint command exit with 1, while warnings alone leave it at 0, so the
    // choice between the two helpers decides whether a map passes.
    void error(int line, int column, std::string message)
    {
        result_.diagnostics.push_back({line, column, false, std::move(message)});
        ++result_.errors;
    }
    void warning(int line, int column, std::string message)
    {
        result_.diagnostics.push_back({line, column, true, std::move(message)});
        ++result_.warnings;
    }
    // Callers also ask for cells outside the grid, such as x = -1 or x = kGridSize when looking at
    // neighbours. The loops that follow a belt or a row of spikes have no bound of their own and
    // end only when this returns another code.
    std::int32_t at(int x, int y) const { return cellAt(grid_, x, y); }
    // Solid as the body meets it in play: a start cell is emptied first.
    bool solidInPlay(int x, int y) const
    {
        const std::int32_t code = at(x, y);
        return code != Start && codeIsSolid(code);
    }

    void checkLines()
    {
        const std::size_t count = text_.lines.size();
        for (std::size_t i = 0; i < count; ++i) {
            const MapLine& line = text_.lines[i];
            const int lineNumber = int(i) + 1;
            const bool hasCr = line.length >= 1 && text_.at(line, line.length - 1) == '\r';
            if (!hasCr) {
                // Points at the line's last byte, the one the game drops; an empty line has none,
                // so the column is held at 1.
                const int column = std::max<int>(1, int(line.length));
                if (line.endsWithLineFeed)
                    error(lineNumber, column,
                          "line ends with LF alone, not CR LF: the game drops its last character");
                else
                    error(lineNumber, column,
                          "last line has no CR LF line end: the game drops its last character");
            }
            // What the game stores: every byte but the last one.
            const std::size_t stored = line.length >= 2 ? line.length - 1 : 0;
            for (std::size_t j = 0; j < stored && j < std::size_t(kGridSize); ++j) {
                const unsigned char byte = text_.at(line, j);
                if (tileCodeOf(byte) < 0)
                    error(lineNumber, int(j) + 1, describeByte(byte) + " is not a tile");
            }
            // Counts the tiles the designer typed, not those the game keeps. A full-width line
            // ending in LF alone has written == kGridSize but stored == kGridSize - 1, so it gets
            // the line-end error without a second one about its width.
            const std::size_t written = hasCr ? line.length - 1 : line.length;
            if (written > std::size_t(kGridSize))
                error(lineNumber, kGridSize + 1,
                      std::to_string(written) +
                          " tiles: tiles past column " + kGridText + " fall outside the grid (the game refuses the file)");
            else if (written < std::size_t(kGridSize) && i < std::size_t(kGridSize))
                error(lineNumber, int(written) + 1,
                      std::to_string(written) + " tiles, expected " + kGridText);
        }
        if (count > std::size_t(kGridSize))
            error(kGridSize + 1, 1,
                  std::to_string(count) +
                      " lines, expected " + kGridText + ": rows past " + kGridText +
                      " fall outside the grid (the game refuses the file)");
        else if (count < std::size_t(kGridSize))
            error(std::max<int>(1, int(count)), 1,
                  "only " + std::to_string(count) + " lines, expected " + kGridText);
    }

    void reportBorderRun(int x0, int y0, int x1, int y1)
    {
        std::string where = cellText(x0, y0);
        if (x0 != x1 || y0 != y1)
            where += " to " + cellText(x1, y1);
        // A run lies along one row or one column, so one difference is 0 and the larger gives the
        // length: (3, 0) to (5, 0) is max(2, 0) + 1 = 3 cells.
        const int cells = std::max(x1 - x0, y1 - y0) + 1;
        error(y0 + 1, x0 + 1,
              "the border is open at " + where + " (" + std::to_string(cells) +
                  (cells == 1 ? " cell" : " cells") + " the body could leave the world through)");
    }

    // Walks the cells of one border line and reports each run of open cells.
    void scanBorder(int x, int y, int dx, int dy, int length)
    {
        int runStart = -1;
        // Goes one step past the line so that a run reaching the last cell is closed too; at k ==
        // length the test is false before any cell is read. With cells 3 to 5 open, the run starts
        // at k = 3 and is reported at k = 6 as 3 to k - 1.
        for (int k = 0; k <= length; ++k) {
            const bool open = k < length && !solidInPlay(x + dx * k, y + dy * k);
            if (open && runStart < 0)
                runStart = k;
            if (!open && runStart >= 0) {
                reportBorderRun(x + dx * runStart, y + dy * runStart, x + dx * (k - 1),
                                y + dy * (k - 1));
                runStart = -1;
            }
        }
    }

    void checkBorder()
    {
        const int last = kGridSize - 1;
        // The top and bottom rows include the corners; the side columns start at row 1 and are two
        // cells shorter, so no open corner is reported twice.
        scanBorder(0, 0, 1, 0, kGridSize);
        scanBorder(0, 1, 0, 1, kGridSize - 2);
        scanBorder(last, 1, 0, 1, kGridSize - 2);
        scanBorder(0, last, 1, 0, kGridSize);
    }

    void checkStart()
    {
        int firstX = -1, firstY = -1;
        for (int y = 0; y < kGridSize; ++y) {
            for (int x = 0; x < kGridSize; ++x) {
                if (at(x, y) != Start)
                    continue;
                if (firstX < 0) {
                    firstX = x;
                    firstY = y;
                } else {
                    error(y + 1, x + 1,
                          "another start cell '@' (first at " + cellText(firstX, firstY) +
                              "; the game starts at the last one)");
                }
                // Overwritten at each start cell, so the last in reading order stays, as in the
                // game, while firstX and firstY keep the first for the message.
                result_.startX = x;
                result_.startY = y;
            }
        }
        if (firstX < 0) {
            const std::string pixel = std::to_string(kDefaultStartPixel);
            error(1, 1, "no start cell '@' (the game would start at pixel (" + pixel + ", " + pixel + "))");
            return;
        }
        const int x = result_.startX, y = result_.startY;
        // Looks at the start cell's eight neighbours and returns at the first spike, so there is
        // at most one warning.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (at(x + dx, y + dy) == Spike) {
                    warning(y + 1, x + 1, "the start cell is next to spikes");
                    return;
                }
    }

    void checkItems()
    {
        int firstX[kItemCount], firstY[kItemCount];
        std::fill(firstX, firstX + kItemCount, -1);
        std::fill(firstY, firstY + kItemCount, -1);
        for (int y = 0; y < kGridSize; ++y) {
            for (int x = 0; x < kGridSize; ++x) {
                const std::int32_t code = at(x, y);
                if (code < kItemCodeFirst || code > kItemCodeLast)
                    continue;
                // The code's offset is its slot in both arrays, so the codes from kItemCodeFirst
                // to kItemCodeLast must number no more than kItemCount. A slot of -1 means not
                // seen yet.
                const int k = code - kItemCodeFirst;
                if (firstX[k] < 0) {
                    firstX[k] = x;
                    firstY[k] = y;
                } else {
                    error(y + 1, x + 1,
                          itemName(code) + " repeated (first at " + cellText(firstX[k], firstY[k]) +
                              "; there are " + std::to_string(kItemCount) + " items, each once)");
                }
                // Runs for repeated copies as well, since each one may be walled in on its own.
                warnWalledIn(x, y, code);
            }
        }
        for (int k = 0; k < kItemCount; ++k) {
            if (firstX[k] >= 0)
                ++result_.itemKinds;
            else
                error(1, 1, itemName(kItemCodeFirst + k) + " is missing");
        }
    }

    // A body touches the cells of its 2 x 2 block: an item with solid cells
    // on all four sides and at its top-left corner lies beyond every body.
    void warnWalledIn(int x, int y, std::int32_t code)
    {
        if (solidInPlay(x - 1, y) && solidInPlay(x + 1, y) && solidInPlay(x, y - 1) &&
            solidInPlay(x, y + 1) && solidInPlay(x - 1, y - 1))
            warning(y + 1, x + 1, itemName(code) + " is walled in: no body can touch it");
    }

    // Ice keeps the speed a body arrives with. A body stopped against a wall
    // on ice, under a ceiling right above its head, can neither walk off nor
    // jump (the ceiling stops the jump in its first frame): it is stuck.
    void warnIce()
    {
        // Row y is the ice, y - 1 the body's row and y - 2 the ceiling, so the first row with both
        // above it is 2.
        for (int y = 2; y < kGridSize; ++y) {
            int runStart = -1;
            for (int x = 0; x <= kGridSize; ++x) {
                const bool low = x < kGridSize && at(x, y) == Ice && !solidInPlay(x, y - 1) &&
                                 solidInPlay(x, y - 2);
                if (low && runStart < 0)
                    runStart = x;
                if (!low && runStart >= 0) {
                    // Here x is the first cell past the run. For ice at 4 to 6 the walls tested
                    // are at 3 and 7 in the body's row; a run that ends only because the ice or
                    // the ceiling stops has no wall there and passes.
                    if (solidInPlay(runStart - 1, y - 1) || solidInPlay(x, y - 1))
                        warning(y + 1, runStart + 1,
                                "ice under a low ceiling ends at a wall: a body stopped there cannot get going again");
                    runStart = -1;
                }
            }
        }
    }

    // A body on a conveyor that it does not walk against is carried to the
    // end. Spikes there at its height, or flush with the belt up to a wall it
    // cannot pass, throw it back onto the belt, which feeds it in again: hit
    // after hit unless the player jumps against the belt. (Spikes flush with
    // the belt and open ground past them are a launch: a hit throws the body
    // on over them.)
    void warnConveyors()
    {
        constexpr int kCarried = 2;  // cells past the end the body still rides into
        for (int y = 1; y < kGridSize; ++y) {
            for (int x = 0; x < kGridSize; ++x) {
                const std::int32_t code = at(x, y);
                if (code != ConveyorLeft && code != ConveyorRight)
                    continue;
                const int dir = code == ConveyorRight ? 1 : -1;
                // Each belt is handled once, from the end it pushes away from. A right-moving belt
                // on cells 5 to 8 is taken at x = 5 and a left-moving one at x = 8, from where end
                // walks to 5.
                if (at(x - dir, y) == code)
                    continue;  // not the run's first cell against its push
                int end = x;
                while (at(end + dir, y) == code)
                    end += dir;
                int spikeX = -1, spikeY = -1;
                // Tests run in the order the body meets things: spikes at its own height, then a
                // wall, then spikes in the floor. A cell with none of these lets it ride on to the
                // next.
                for (int k = 1; k <= kCarried && spikeX < 0; ++k) {
                    const int cx = end + dir * k;
                    if (at(cx, y - 1) == Spike) {
                        spikeX = cx;
                        spikeY = y - 1;
                    } else if (solidInPlay(cx, y - 1)) {
                        break;  // a wall stops the body first
                    } else if (at(cx, y) == Spike) {
                        // With the belt ending at 8, floor spikes at 9 and 10 and a wall at 11 in
                        // the body's row, past stops at 11 and the spike at 9 is reported. Without
                        // the wall nothing is, and the search ends either way.
                        int past = cx;
                        while (at(past, y) == Spike)
                            past += dir;
                        if (solidInPlay(past, y - 1)) {
                            spikeX = cx;
                            spikeY = y;
                        }
                        break;
                    }
                }
                // The column is the belt's leftmost cell whichever way it moves, hence the smaller
                // of x and end.
                if (spikeX >= 0)
                    warning(y + 1, std::min(x, end) + 1,
                            "conveyor carries a body into the spikes at " + cellText(spikeX, spikeY) +
                                " with no way out but a jump against the belt");
            }
        }
    }

    // Held by reference, so the text must outlive the Linter; lintMap's temporary satisfies this.
    const MapText& text_;
    const Grid grid_;
    LintResult result_;
};

}  // namespace

LintResult lintMap(const MapText& text)
{
    return Linter(text).run();
}

// Only warnings carry a tag; an error is the bare message after the position.
std::string formatDiagnostic(const std::string& file, const Diagnostic& d)
{
    return file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " +
           (d.warning ? "warning: " : "") + d.text;
}

}  // namespace fieldcheck
