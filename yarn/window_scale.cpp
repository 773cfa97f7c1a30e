// The window's whole-number scale (desktop.h), shared by the desktop flavours.
#include "yarn/desktop.h"

namespace {

// The window may take this share of the desktop, in per cent.
constexpr int kDesktopShare = 85;

}  // namespace

int Yarn_windowScale(int desktopWidth, int desktopHeight, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1;
    // 64-bit products: a desktop size near INT_MAX must not overflow.
    const long long across = 1LL * kDesktopShare * desktopWidth / (100LL * width);
    const long long down = 1LL * kDesktopShare * desktopHeight / (100LL * height);
    const long long scale = across < down ? across : down;
    return scale < 1 ? 1 : static_cast<int>(scale);
}
