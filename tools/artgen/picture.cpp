/*
 * Holds the pixel operations that the sheets are drawn with. Rectangles, frames and stamped
 * sprites all end in set, which ignores positions outside the picture, so shapes may overlap its
 * edges and are clipped pixel by pixel. mirrored and rotated leave their argument alone and return
 * a changed copy.
 */
#include "tools/artgen/picture.h"

namespace artgen {

Picture::Picture(int width, int height, Rgb fill)
    : w(width), h(height), pixels(static_cast<std::size_t>(width * height), fill)
{
}

void Picture::set(int x, int y, Rgb c)
{
    if (inside(x, y))
        pixels[static_cast<std::size_t>(y * w + x)] = c;
}

void Picture::fillRect(int x, int y, int width, int height, Rgb c)
{
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i)
            set(i, j, c);
}

// The four bars lie inside the given rectangle, so a frame never adds to its size.
void Picture::frameRect(int x, int y, int width, int height, int thickness, Rgb c)
{
    fillRect(x, y, width, thickness, c);
    fillRect(x, y + height - thickness, width, thickness, c);
    fillRect(x, y, thickness, height, c);
    fillRect(x + width - thickness, y, thickness, height, c);
}

void stamp(Picture& target, const Sprite& sprite, int x, int y, int scale)
{
    for (int j = 0; j < sprite.h; ++j)
        for (int i = 0; i < sprite.w; ++i) {
            const Cell& c = sprite.at(i, j);
            // Cells that are not opaque leave the target as it is.
            if (c.opaque)
                target.fillRect(x + i * scale, y + j * scale, scale, scale, c.colour);
        }
}

Sprite mirrored(const Sprite& s)
{
    Sprite m = s;
    for (int j = 0; j < s.h; ++j)
        for (int i = 0; i < s.w; ++i)
            m.at(i, j) = s.at(s.w - 1 - i, j);
    return m;
}

// Turns clockwise, one quarter per pass: the bottom left pixel, read for i = 0 and j = 0, moves to
// the top left. Each pass reads from a copy, as writing in place would overwrite pixels still to
// be read. Five quarters equal one.
Sprite rotated(const Sprite& s, int quarters)
{
    Sprite r = s;
    for (int q = 0; q < quarters % 4; ++q) {
        const Sprite from = r;
        for (int j = 0; j < s.h; ++j)
            for (int i = 0; i < s.w; ++i)
                r.at(i, j) = from.at(j, s.h - 1 - i);
    }
    return r;
}

}  // namespace artgen
