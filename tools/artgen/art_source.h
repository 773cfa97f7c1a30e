// Reading the text sources: the palette and the libraries of named sprites.
#pragma once

#include "tools/artgen/picture.h"

#include <map>
#include <string>
#include <vector>

namespace artgen {

// One character per colour. Sprites use '.' for "no pixel here".
struct Palette {
    Rgb key = 0xFF00FF;  // the sheets' transparent colour
    std::map<char, Rgb> colours;

    Rgb colour(char c, const std::string& where) const;
};

// Lines of a text file without line ends; raises "cannot read FILE".
std::vector<std::string> readLines(const std::string& path);

// Palette file: "key RRGGBB" once, then "C RRGGBB name" lines; '#' comments.
Palette readPalette(const std::string& path);

// Sprite library files:
//   sprite NAME               followed by grid rows, one character per pixel,
//                             ended by a blank line
//   sprite NAME = BASE [mirror] [swap AB ...]   a copy of BASE, mirrored
//                             left to right and/or with colour A drawn as B
//   put X Y C                 changes one pixel of the sprite just defined
class SpriteLibrary {
public:
    void read(const std::string& path, const Palette& palette);
    const Sprite& get(const std::string& name) const;
    bool has(const std::string& name) const { return sprites_.count(name) != 0; }

private:
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, std::string> grids_;  // name -> its rows, for swaps
};

// Splits at blanks.
std::vector<std::string> words(const std::string& line);

}  // namespace artgen
