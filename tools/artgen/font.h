// The game's bitmap font: one grid per character, all of one height. The same
// glyphs become resource/font and draw every text inside the pictures.
#pragma once

#include "tools/artgen/picture.h"

#include <map>
#include <string>
#include <vector>

namespace artgen {

struct Palette;

struct Glyph {
    int w = 0;                // advance, the 1-pixel gap on the right included
    std::vector<bool> ink;    // w x height, row by row
};

class Font {
public:
    // The game advances a space by this many pixels (it has no glyph).
    static constexpr int kSpaceAdvance = 9;

    // Font file: "height N", "ink C", then "glyph X" and its rows ('#' ink,
    // '.' paper); a glyph of fewer rows is padded below.
    void read(const std::string& path, const Palette& palette);

    int height() const { return height_; }
    Rgb ink() const { return ink_; }
    const std::map<char, Glyph>& glyphs() const { return glyphs_; }

    // Word spacing of the texts inside the pictures: the glyphs are the
    // game's, the gap between words is a little tighter than its 9 pixels.
    static constexpr int kProseSpace = 5;

    // Width of a text at a scale; raises for a character without a glyph.
    int measure(const std::string& text, int scale = 1, int space = kProseSpace) const;
    // Draws a text with its pen (top-left) at (x, y); returns its width.
    int draw(Picture& target, const std::string& text, int x, int y, Rgb colour, int scale = 1,
             int space = kProseSpace) const;
    // The glyph as its own picture: ink on pure green.
    Picture glyphPicture(char c) const;

private:
    const Glyph& glyph(char c) const;
    int height_ = 0;
    Rgb ink_ = 0;
    std::map<char, Glyph> glyphs_;
};

}  // namespace artgen
