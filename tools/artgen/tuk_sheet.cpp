// The character sheet: the walking frames facing left over those facing
// right, the dead frames after the top row's walking frames, and the hearts
// and item markers after the bottom row's, as dir_ovir/flow/sheet_layout.h
// lays them out.
#include "tools/artgen/sheets.h"

namespace artgen {

namespace {
void stampAt(Picture& sheet, const Sprite& sprite, const SheetRect& at)
{
    stamp(sheet, sprite, at.x, at.y);
}
}  // namespace

Picture buildTukSheet(const Sources& src)
{
    using namespace tuk_sheet;
    Picture sheet(kWidth, kHeight, src.palette.key);
    const SpriteLibrary& s = src.sprites;
    // The character is drawn facing right; facing left is its mirror image.
    for (int f = 0; f < kWalkFrames; ++f) {
        const Sprite& walk = s.get("tuk_walk" + std::to_string(f));
        stampAt(sheet, mirrored(walk), walking(false, f));
        stampAt(sheet, walk, walking(true, f));
    }
    // The dead frames tumble: the fallen body turned a quarter turn per frame.
    const Sprite& fallen = s.get("tuk_dead");
    for (int n = 0; n < kDeadFrames; ++n)
        stampAt(sheet, rotated(fallen, n), dead(n));
    stampAt(sheet, s.get("heart_full"), kFullHeart);
    stampAt(sheet, s.get("heart_empty"), kEmptyHeart);
    stampAt(sheet, s.get("marker_open"), kMarkerOpen);
    stampAt(sheet, s.get("marker_taken"), kMarkerTaken);
    return sheet;
}

}  // namespace artgen
