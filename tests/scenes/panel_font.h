// A font whose digits can be told apart on the window surface, and a reader
// for lines written with it. Digit d is 5 px wide and 12 high: a black bar
// along its top, then d black pixels down its second column; its last column
// and the rest are the font's transparent green. '/' is the fixture's: 3 px
// wide, two black columns. A space advances 9 px.
#pragma once

#include "tests/support/fixture.h"
#include "yarn/yarn_seams.h"

#include <string>

namespace panel_font {

// Replaces the fixture's digits; call before the media layer starts.
inline void writeDigits()
{
    for (int d = 0; d <= 9; ++d) {
        testing_support::writeBmp24(
            "resource/font/" + std::to_string('0' + d) + ".bmp", 5, 12,
            [d](int x, int y) -> testing_support::Rgb {
                const bool ink = x < 4 && (y == 0 || (x == 1 && y <= d));
                return ink ? 0x000000 : 0x00FF00;
            });
    }
}

inline bool ink(int x, int y)
{
    return Yarn_readPixel(x, y) == 0x000000;
}

inline bool blank(int x, int y, int width)
{
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < 12; ++r)
            if (ink(x + c, y + r))
                return false;
    return true;
}

// The line whose pen started at (x, y), read glyph by glyph along the pen's
// advances; it ends where two spaces' worth of columns are empty.
inline std::string readLine(int x, int y)
{
    std::string text;
    int pen = x;
    while (text.size() < 40) {
        if (ink(pen, y)) {
            if (ink(pen + 2, y)) {
                int d = 0;
                for (int r = 1; r < 12; ++r)
                    d += ink(pen + 1, y + r) ? 1 : 0;
                text += char('0' + d);
                pen += 5;
            } else {
                text += '/';
                pen += 3;
            }
        } else if (blank(pen, y, 18)) {
            break;
        } else if (blank(pen, y, 9)) {
            text += ' ';
            pen += 9;
        } else {
            text += '?';  // ink where no glyph can start
            break;
        }
    }
    return text;
}

}  // namespace panel_font
