/*
 * Parses the font's text file into glyph grids, then measures and draws text with them. read has
 * to run first; after it, measure, draw and glyphPicture find their characters through glyph,
 * which raises for one the font lacks. measure and draw advance by the same rule, so a text takes
 * exactly its measured width if both get the same scale and space.
 */
#include "tools/artgen/font.h"

#include "tools/artgen/art_source.h"

#include <stdexcept>

namespace artgen {

namespace {
constexpr Rgb kGlyphPaper = 0x00FF00;  // the game keys out pure green
}

void Font::read(const std::string& path, const Palette& palette)
{
    const std::vector<std::string> lines = readLines(path);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string where = path + ":" + std::to_string(n + 1);
        const std::string& line = lines[n];
        // Comments start with ';' since a line starting with '#' can be a glyph row.
        if (line.empty() || line[0] == ';')
            continue;
        if (line.rfind("height ", 0) == 0) {
            height_ = std::stoi(line.substr(7));
            continue;
        }
        if (line.rfind("ink ", 0) == 0 && line.size() == 5) {
            ink_ = palette.colour(line[4], where);
            continue;
        }
        if (line.rfind("glyph ", 0) != 0 || line.size() != 7)
            throw std::runtime_error(where + ": expected 'glyph X' with one character X");
        // The grid below is sized by height_, and draw walks height_ rows of it, so the height
        // must be known before a glyph is stored.
        if (height_ <= 0)
            throw std::runtime_error(where + ": 'height N' must come first");
        const char c = line[6];
        if (glyphs_.count(c))
            throw std::runtime_error(where + ": glyph '" + std::string(1, c) + "' defined twice");
        std::vector<std::string> rows;
        // The rows end at a blank line, a comment or the end of the file. n moves along with them,
        // so the outer loop resumes after the glyph, while `where` still names its 'glyph X' line.
        while (n + 1 < lines.size() && !lines[n + 1].empty() && lines[n + 1][0] != ';') {
            ++n;
            rows.push_back(lines[n]);
        }
        if (rows.empty() || static_cast<int>(rows.size()) > height_)
            throw std::runtime_error(where + ": glyph rows must number 1 to the font height");
        Glyph g;
        // The extra column stays blank as the gap: rows of 5 characters give w = 6. The grid
        // starts as all paper, so rows missing at the bottom need no filling.
        g.w = static_cast<int>(rows[0].size()) + 1;
        g.ink.assign(static_cast<std::size_t>(g.w * height_), false);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            if (rows[y].size() + 1 != static_cast<std::size_t>(g.w))
                throw std::runtime_error(where + ": glyph rows differ in length");
            for (std::size_t x = 0; x < rows[y].size(); ++x) {
                const char p = rows[y][x];
                if (p != '#' && p != '.')
                    throw std::runtime_error(where + ": glyph rows hold only '#' and '.'");
                g.ink[y * static_cast<std::size_t>(g.w) + x] = p == '#';
            }
        }
        glyphs_[c] = g;
    }
    if (glyphs_.empty())
        throw std::runtime_error(path + ": no glyphs");
}

const Glyph& Font::glyph(char c) const
{
    const auto it = glyphs_.find(c);
    if (it == glyphs_.end())
        throw std::runtime_error("the font has no glyph for '" + std::string(1, c) + "'");
    return it->second;
}

int Font::measure(const std::string& text, int scale, int space) const
{
    // With glyphs 6 wide, "A B" at scale 2 and space 5 measures (6 + 5 + 6) * 2 = 34. The gap
    // after the last glyph is included.
    int w = 0;
    for (char c : text)
        w += (c == ' ' ? space : glyph(c).w) * scale;
    return w;
}

int Font::draw(Picture& target, const std::string& text, int x, int y, Rgb colour, int scale,
               int space) const
{
    int pen = x;
    for (char c : text) {
        if (c == ' ') {
            pen += space * scale;
            continue;
        }
        const Glyph& g = glyph(c);
        // Paper pixels are skipped, so the target shows through between the strokes.
        for (int j = 0; j < height_; ++j)
            for (int i = 0; i < g.w; ++i)
                if (g.ink[static_cast<std::size_t>(j * g.w + i)])
                    target.fillRect(pen + i * scale, y + j * scale, scale, scale, colour);
        pen += g.w * scale;
    }
    return pen - x;
}

Picture Font::glyphPicture(char c) const
{
    const Glyph& g = glyph(c);
    Picture p(g.w, height_, kGlyphPaper);
    draw(p, std::string(1, c), 0, 0, ink_);
    return p;
}

}  // namespace artgen
