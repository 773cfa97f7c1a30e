/*
 * Turns palette and sprite text files into coloured cells, and reports bad input as a
 * std::runtime_error. The palette has to be read first, because SpriteLibrary::read resolves grid
 * characters through it while parsing. The library keeps each sprite twice: as cells for get(),
 * and as grid text from which later sprites are derived by mirroring or swapping characters. Both
 * copies have to change together, and a base has to be read before the sprites made from it.
 */
#include "tools/artgen/art_source.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace artgen {

namespace {

Rgb parseHex(const std::string& text, const std::string& where)
{
    // Checked before std::stoul, which by itself would accept a sign, leading blanks or a prefix
    // as in "0x12AB". Six digits also keep the value within 0xFFFFFF.
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw std::runtime_error(where + ": colour is not RRGGBB: " + text);
    return static_cast<Rgb>(std::stoul(text, nullptr, 16));
}

int parseInt(const std::string& text, const std::string& where)
{
    try {
        std::size_t used = 0;
        const int v = std::stoi(text, &used);
        // std::stoi stops at the first character it cannot use: "12a" gives 12 with used at 2 of
        // 3, and falls through to the throw. Its own exceptions are swallowed to end in the same
        // message.
        if (used == text.size())
            return v;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(where + ": not a number: " + text);
}

}  // namespace

std::vector<std::string> readLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode can leave the '\r' of a CRLF line in place; kept, it would count as one more
        // grid column.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Runs of whitespace separate the words, so no word is empty, and callers may read w[0][0] once
// they know the list is not empty.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

Rgb Palette::colour(char c, const std::string& where) const
{
    const auto it = colours.find(c);
    if (it == colours.end())
        throw std::runtime_error(where + ": colour '" + std::string(1, c) + "' is not in the palette");
    return it->second;
}

Palette readPalette(const std::string& path)
{
    Palette p;
    const std::vector<std::string> lines = readLines(path);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string where = path + ":" + std::to_string(n + 1);
        const std::vector<std::string> w = words(lines[n]);
        // A leading '#' makes the whole line a comment, so '#' cannot name a colour.
        if (w.empty() || w[0][0] == '#')
            continue;
        if (w.size() < 2)
            throw std::runtime_error(where + ": expected a character and a colour");
        // Tested before the one-character rule, which would refuse the word "key". A later key
        // line replaces an earlier one.
        if (w[0] == "key") {
            p.key = parseHex(w[1], where);
            continue;
        }
        if (w[0].size() != 1 || w[0] == ".")
            throw std::runtime_error(where + ": a colour is named by one character other than '.'");
        if (p.colours.count(w[0][0]))
            throw std::runtime_error(where + ": colour '" + w[0] + "' defined twice");
        p.colours[w[0][0]] = parseHex(w[1], where);
    }
    // Compared only after the loop, because the key line may stand below the colours.
    for (const auto& [c, rgb] : p.colours)
        if (rgb == p.key)
            throw std::runtime_error(path + ": colour '" + std::string(1, c) + "' is the key colour");
    return p;
}

namespace {

// A sprite from its grid rows: '.' is clear, any other character a colour.
Sprite toSprite(const std::vector<std::string>& rows, const Palette& palette, const std::string& where)
{
    Sprite s;
    // The rows must not be empty, since rows[0] sets the width; read() refuses an empty grid, so a
    // base has at least one row too.
    s.h = static_cast<int>(rows.size());
    s.w = static_cast<int>(rows[0].size());
    for (const std::string& r : rows)
        if (static_cast<int>(r.size()) != s.w)
            throw std::runtime_error(where + ": grid rows differ in length");
    s.cells.resize(static_cast<std::size_t>(s.w * s.h));
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (c != '.')
                s.at(x, y) = Cell{true, palette.colour(c, where)};
        }
    return s;
}

// "put X Y C": one cell of the sprite and of its grid changed.
void putCell(Sprite& s, std::string& grid, const std::vector<std::string>& w, const Palette& palette,
             const std::string& where)
{
    if (w.size() != 4 || w[3].size() != 1)
        throw std::runtime_error(where + ": expected put X Y C after a sprite");
    const int x = parseInt(w[1], where);
    const int y = parseInt(w[2], where);
    // Needed before the flat index below: x = 4 in a sprite 4 wide would overwrite the row's
    // newline.
    if (x < 0 || y < 0 || x >= s.w || y >= s.h)
        throw std::runtime_error(where + ": put outside the sprite");
    // A row takes s.w + 1 characters with its newline, so cell (2, 1) of a sprite 4 wide is at 1 *
    // 5 + 2 = 7. Changing the text as well lets sprites derived later inherit the cell.
    grid[static_cast<std::size_t>(y * (s.w + 1) + x)] = w[3][0];
    s.at(x, y) = w[3] == "." ? Cell{} : Cell{true, palette.colour(w[3][0], where)};
}

// "sprite NAME = BASE [mirror] [swap] [ab ...]": the base's rows, mirrored
// and with colours swapped as the words after it say.
std::vector<std::string> derivedRows(const std::string& baseGrid, const std::vector<std::string>& w,
                                     const std::string& where)
{
    std::vector<std::string> rows;
    std::istringstream in(baseGrid);
    for (std::string r; std::getline(in, r);)
        rows.push_back(r);
    std::map<char, char> swaps;  // applied together, so pairs never chain
    // Words 0 to 3 are sprite, NAME, = and BASE, so the options start at 4.
    for (std::size_t i = 4; i < w.size(); ++i) {
        if (w[i] == "mirror") {
            for (std::string& r : rows)
                r = std::string(r.rbegin(), r.rend());
        } else if (w[i] == "swap") {
            // The word itself changes nothing; pairs are known by their length of two, with or
            // without it.
            continue;
        } else if (w[i].size() == 2) {
            swaps[w[i][0]] = w[i][1];
        } else {
            throw std::runtime_error(where + ": unknown word " + w[i]);
        }
    }
    // Each character is looked up once, as it was before swapping: with ab and ba, "aab." becomes
    // "bba.".
    for (std::string& r : rows)
        for (char& c : r)
            if (const auto it = swaps.find(c); it != swaps.end())
                c = it->second;
    return rows;
}

// The grid rows that follow line n (one word each, no comment); n is left
// at the last of them.
std::vector<std::string> followingGrid(const std::vector<std::string>& lines, std::size_t& n)
{
    // A grid needs no end marker: a blank line, a comment or a line of several words, such as the
    // next sprite or put, ends it.
    auto gridRow = [&](const std::string& l) {
        const std::vector<std::string> lw = words(l);
        return !lw.empty() && lw.size() == 1 && lw[0][0] != '#';
    };
    std::vector<std::string> rows;
    // Looks one line ahead, so the line that ends the grid is left for the caller's ++n to reach.
    while (n + 1 < lines.size() && gridRow(lines[n + 1])) {
        ++n;
        rows.push_back(lines[n]);
    }
    return rows;
}

// The newline after every row, the last included, is what putCell's index counts on and
// derivedRows splits at.
std::string joinRows(const std::vector<std::string>& rows)
{
    std::string joined;
    for (const std::string& r : rows)
        joined += r + "\n";
    return joined;
}

}  // namespace

// The stored sprites outlast a call while current does not: a base may come from a file read
// earlier and names must be unique across files, but a put needs a sprite above it in its own
// file.
void SpriteLibrary::read(const std::string& path, const Palette& palette)
{
    const std::vector<std::string> lines = readLines(path);
    std::string current;  // the sprite that `put` lines change
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string where = path + ":" + std::to_string(n + 1);
        const std::vector<std::string> w = words(lines[n]);
        if (w.empty() || w[0][0] == '#')
            continue;
        if (w[0] == "put") {
            if (current.empty())
                throw std::runtime_error(where + ": expected put X Y C after a sprite");
            putCell(sprites_[current], grids_[current], w, palette, where);
            continue;
        }
        if (w[0] != "sprite" || w.size() < 2)
            throw std::runtime_error(where + ": expected 'sprite NAME', 'put X Y C' or a comment");
        const std::string name = w[1];
        if (sprites_.count(name))
            throw std::runtime_error(where + ": sprite " + name + " defined twice");
        current = name;
        std::vector<std::string> rows;
        if (w.size() >= 4 && w[2] == "=") {
            // The base is taken as it stands at this line, with the puts made so far; later puts
            // to it do not reach the copy.
            const auto base = grids_.find(w[3]);
            if (base == grids_.end())
                throw std::runtime_error(where + ": no sprite " + w[3] + " before this line");
            rows = derivedRows(base->second, w, where);
        } else if (w.size() == 2) {
            rows = followingGrid(lines, n);
            if (rows.empty())
                throw std::runtime_error(where + ": sprite " + name + " has no grid");
        } else {
            throw std::runtime_error(where + ": expected 'sprite NAME' or 'sprite NAME = BASE ...'");
        }
        // Holds the rows after mirroring and swapping, so a derived sprite can itself serve as a
        // base.
        grids_[name] = joinRows(rows);
        sprites_[name] = toSprite(rows, palette, where);
    }
}

// The result refers to the stored sprite, so the library must outlive its use.
const Sprite& SpriteLibrary::get(const std::string& name) const
{
    const auto it = sprites_.find(name);
    if (it == sprites_.end())
        throw std::runtime_error("no sprite named " + name + " in the sources");
    return it->second;
}

}  // namespace artgen
