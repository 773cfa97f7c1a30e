// Lays out a text file of paragraphs and a few directives into a rectangle of
// a picture (the story strips, the credits).
//
// Every non-blank line is a paragraph, word-wrapped to the width; a blank line
// is half a line of space. Directives, one per line:
//   @center / @left     alignment of the lines that follow
//   @ink C              text colour, a palette character
//   @scale N            text size (1 is the font's own)
//   @gap N              N pixels of space
//   @sprites N A B ...  a centred row of sprites A, B ... drawn N times as big
//   @rule               a short centred line
#pragma once

#include "dir_ovir/flow/sheet_layout.h"
#include "tools/artgen/picture.h"

#include <string>
#include <vector>

namespace artgen {

class Font;
class SpriteLibrary;
struct Palette;

// A rectangle of a picture; the sheets' regions are of this kind.
using Area = SheetRect;

struct TextStyle {
    int margin = 8;        // blank pixels left and right of the lines
    int lineGap = 4;       // between two lines of one paragraph (scale 1)
    bool center = false;
    char ink = 'K';
};

// Splits a paragraph into lines no wider than `width`.
std::vector<std::string> wrap(const Font& font, const std::string& text, int width, int scale);

// Draws the lines into the area; returns the height used. Raises when the
// text needs more height than the area has (named by `source`).
int layoutText(Picture& target, const Area& area, const std::vector<std::string>& lines,
               const std::string& source, const Font& font, const SpriteLibrary& sprites,
               const Palette& palette, TextStyle style = {});

}  // namespace artgen
