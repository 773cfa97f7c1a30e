// The window icon: a 32 x 32 grid of its own, opaque (the icon has no key).
#include "tools/artgen/sheets.h"
#include "yarn/picture_limits.h"

#include <stdexcept>

namespace artgen {

Picture buildIcon(const Sources& src)
{
    const Sprite& icon = src.sprites.get("icon");
    constexpr yarn_detail::PictureSize size = yarn_detail::kIconPicture;
    if (icon.w != size.width || icon.h != size.height)
        throw std::runtime_error("the icon sprite must be 32 x 32");
    Picture p(size.width, size.height, src.palette.colour('W', "icon"));
    stamp(p, icon, 0, 0);
    return p;
}

}  // namespace artgen
