/*
 * Shifts world points into window coordinates.
 */
#include "dir_ovir/world/view.h"

Vec2D View::toScreen(const Vec2D& p) const
{
    // Widening p first leaves one rounding to float, at the cast.
    return Vec2D(static_cast<float>(double(p.x) - position.x + kScreenCentreX),
                 static_cast<float>(double(p.y) - position.y + kScreenCentreY));
}
