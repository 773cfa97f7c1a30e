// The character sheet, 96 x 32:
//   row 0: walking frames 0, 1 facing left at x 0, 16; dead frames at 32..80
//   row 1: walking frames facing right at x 0, 16; full heart at 48, empty
//          heart at 64; item markers (4 x 8) at 80 (not taken) and 84 (taken)
#include "tools/artgen/sheets.h"

namespace artgen {

Picture buildTukSheet(const Sources& src)
{
    Picture sheet(96, 32, src.palette.key);
    const SpriteLibrary& s = src.sprites;
    // The character is drawn facing right; facing left is its mirror image.
    for (int f = 0; f < 2; ++f) {
        const Sprite& walk = s.get("tuk_walk" + std::to_string(f));
        stamp(sheet, mirrored(walk), 16 * f, 0);
        stamp(sheet, walk, 16 * f, 16);
    }
    // The dead frames tumble: the fallen body turned a quarter turn per frame.
    const Sprite& fallen = s.get("tuk_dead");
    for (int n = 0; n < 4; ++n)
        stamp(sheet, rotated(fallen, n), 32 + 16 * n, 0);
    stamp(sheet, s.get("heart_full"), 48, 16);
    stamp(sheet, s.get("heart_empty"), 64, 16);
    stamp(sheet, s.get("marker_open"), 80, 16);
    stamp(sheet, s.get("marker_taken"), 84, 16);
    return sheet;
}

}  // namespace artgen
