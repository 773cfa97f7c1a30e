// The tile sheet. Column k holds tile code k; row f is animation frame f.
// Each tile kind names its sprite NAME (dir_ovir/world/tiles.h). A tile with
// sprites NAME/1 .. NAME/3 animates through them; one without shows NAME in
// every row (items are only ever drawn from row 0 anyway).
#include "tools/artgen/sheets.h"

namespace artgen {

using field_sheet::kCodes;
using field_sheet::kFrames;

Picture buildFieldSheet(const Sources& src)
{
    Picture sheet(field_sheet::kWidth, field_sheet::kHeight, src.palette.key);
    for (int code = 0; code < kCodes; ++code) {
        const std::string name = kTileKinds[code].art;
        if (name.empty())
            continue;
        for (int f = 0; f < kFrames; ++f) {
            const std::string framed = name + "/" + std::to_string(f);
            const Sprite& s = f > 0 && src.sprites.has(framed) ? src.sprites.get(framed)
                                                               : src.sprites.get(name);
            const SheetRect at = field_sheet::tile(code, f);
            stamp(sheet, s, at.x, at.y);
        }
    }
    return sheet;
}

}  // namespace artgen
