// The sizes of the largest sheet and of the icon the game ships, and from
// them the largest picture, glyph and icon the media layer agrees to load.
// The game's sheet layout (dir_ovir/flow/sheet_layout.h) and artgen take these
// sizes from here, so the limits never drift from the pictures.
#pragma once

namespace yarn_detail {

struct PictureSize {
    int width;
    int height;
};

// The message sheet is both the widest and the tallest of the game's sheets
// (the sheet layout checks that it stays so).
constexpr PictureSize kMessageSheet{512, 1920};
constexpr PictureSize kIconPicture{32, 32};

// Any picture: twice the largest sheet each way, so a redrawn sheet has room
// to grow; at 32 bits that is at most 15 MiB of pixels.
constexpr PictureSize kLargestPicture{2 * kMessageSheet.width, 2 * kMessageSheet.height};
// An icon: window managers take up to 256 x 256.
constexpr PictureSize kLargestIcon{8 * kIconPicture.width, 8 * kIconPicture.height};

// A glyph is one character of a line of text on the window: it cannot be
// larger than the window itself (given to Yarn_init).
inline PictureSize largestGlyph(int windowWidth, int windowHeight)
{
    return PictureSize{windowWidth, windowHeight};
}

}  // namespace yarn_detail
