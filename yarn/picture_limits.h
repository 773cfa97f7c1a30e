// The largest picture, glyph and icon the media layer agrees to load. The
// limit for pictures comes from the game at start-up (YarnStart); the icon is
// the media layer's own (artgen draws it at this size).
#pragma once

#include "yarn/yarn.h"

namespace yarn_detail {

using PictureSize = YarnPictureSize;

constexpr PictureSize kIconPicture{32, 32};

// Any picture: twice the game's largest each way (see YarnStart).
constexpr PictureSize largestPicture(PictureSize gamesLargest)
{
    return PictureSize{2 * gamesLargest.width, 2 * gamesLargest.height};
}
// An icon: window managers take up to 256 x 256.
constexpr PictureSize kLargestIcon{8 * kIconPicture.width, 8 * kIconPicture.height};

// A glyph is one character of a line of text on the window: it cannot be
// larger than the window itself (given to Yarn_init).
inline PictureSize largestGlyph(int windowWidth, int windowHeight)
{
    return PictureSize{windowWidth, windowHeight};
}

}  // namespace yarn_detail
