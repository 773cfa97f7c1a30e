// The window icon: a 32 x 32 grid of its own, opaque (the icon has no key).
#include "tools/artgen/sheets.h"

#include <stdexcept>

namespace artgen {

Picture buildIcon(const Sources& src)
{
    const Sprite& icon = src.sprites.get("icon");
    if (icon.w != 32 || icon.h != 32)
        throw std::runtime_error("the icon sprite must be 32 x 32");
    Picture p(32, 32, src.palette.colour('W', "icon"));
    stamp(p, icon, 0, 0);
    return p;
}

}  // namespace artgen
