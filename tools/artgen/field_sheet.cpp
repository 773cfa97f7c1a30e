// The tile sheet. Column k holds tile code k; row f is animation frame f.
// A tile with sprites NAME/1 .. NAME/3 animates through them; one without
// shows NAME in every row (items are only ever drawn from row 0 anyway).
#include "tools/artgen/sheets.h"

namespace artgen {

namespace {

using field_sheet::kCodes;
using field_sheet::kFrames;

// Sprite name per tile code, in the order of the map's character table.
const char* const kTileSprites[kCodes] = {
    "",               // 0 open air: the key colour
    "backdrop",       // 1
    "block_stone",    // 2
    "block_brick",    // 3
    "platform",       // 4
    "conveyor_left",  // 5
    "conveyor_right", // 6
    "spikes",         // 7
    "ice",            // 8
    "",               // 9 never in a map
    "item_boot",      // 10 the jump item
    "item_a", "item_b", "item_c", "item_d", "item_e", "item_f", "item_g", "item_h", "item_i",
    "item_j", "item_k", "item_l", "item_m", "item_n", "item_o", "item_p", "item_q", "item_r",
    "item_z",         // 29 the hidden item
    "start",          // 30 emptied before play
};

}  // namespace

Picture buildFieldSheet(const Sources& src)
{
    Picture sheet(field_sheet::kWidth, field_sheet::kHeight, src.palette.key);
    for (int code = 0; code < kCodes; ++code) {
        const std::string name = kTileSprites[code];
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
