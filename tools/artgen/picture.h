// A picture in memory: w x h pixels of 0xRRGGBB, row by row from the top.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

using Rgb = std::uint32_t;

struct Picture {
    int w = 0;
    int h = 0;
    std::vector<Rgb> pixels;

    Picture() = default;
    Picture(int width, int height, Rgb fill);

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * w + x)]; }
    // Writes one pixel; points outside the picture are ignored.
    void set(int x, int y, Rgb c);
    void fillRect(int x, int y, int width, int height, Rgb c);
    // A rectangle outline `thickness` pixels wide.
    void frameRect(int x, int y, int width, int height, int thickness, Rgb c);
};

// A sprite cell: palette colour or nothing (a pixel left as it is).
struct Cell {
    bool opaque = false;
    Rgb colour = 0;
};

// A grid of cells, as read from the sources.
struct Sprite {
    int w = 0;
    int h = 0;
    std::vector<Cell> cells;

    const Cell& at(int x, int y) const { return cells[static_cast<std::size_t>(y * w + x)]; }
    Cell& at(int x, int y) { return cells[static_cast<std::size_t>(y * w + x)]; }
};

// Copies the opaque cells of a sprite to (x, y), each as a scale x scale block.
void stamp(Picture& target, const Sprite& sprite, int x, int y, int scale = 1);

Sprite mirrored(const Sprite& s);
// Turned a quarter turn clockwise, `quarters` times (square sprites).
Sprite rotated(const Sprite& s, int quarters);

}  // namespace artgen
