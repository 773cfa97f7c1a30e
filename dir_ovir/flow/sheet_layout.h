// Where each picture lies in the three sheets, where the game puts what it
// writes over them, and where on the window the scenes put the regions.
// artgen draws the sheets to this layout, the game copies from it, and the
// sheet test checks every region of it in the shipped files.
#pragma once

#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/world/field.h"
#include "yarn/yarn.h"

struct SheetRect {
    int x, y, w, h;
};
struct SheetPoint {
    int x, y;
};

// ---- resource/image/field.bmp: one column per tile code, one row per frame --

namespace field_sheet {
constexpr int kCodes = kTileCodeCount;
constexpr int kFrames = 4;
constexpr int kWidth = kCellSize * kCodes;
constexpr int kHeight = kCellSize * kFrames;
// Animation frame `frame` of the tile with this code.
constexpr SheetRect tile(int code, int frame = 0)
{
    return {kCellSize * code, kCellSize * frame, kCellSize, kCellSize};
}
}  // namespace field_sheet

// ---- resource/image/tuk.bmp: the character, the hearts, the item markers ----

namespace tuk_sheet {
constexpr int kCell = 16;
constexpr int kWidth = 96;
constexpr int kHeight = 32;
constexpr int kWalkFrames = 2;
constexpr int kDeadFrames = 4;
// Walking frame `frame`: the top row faces left, the row under it right.
constexpr SheetRect walking(bool facingRight, int frame)
{
    return {kCell * frame, facingRight ? kCell : 0, kCell, kCell};
}
// The dead body, turned a quarter turn more in each frame, after the walking
// frames of the top row.
constexpr SheetRect dead(int frame)
{
    return {kCell * (kWalkFrames + frame), 0, kCell, kCell};
}
constexpr SheetRect kFullHeart{48, 16, kCell, kCell};
constexpr SheetRect kEmptyHeart{64, 16, kCell, kCell};
constexpr SheetRect kMarkerOpen{80, 16, 4, 8};   // an item not taken yet
constexpr SheetRect kMarkerTaken{84, 16, 4, 8};  // an item taken
}  // namespace tuk_sheet

// ---- resource/image/msg.bmp: words and panels, in two columns -------------

namespace msg_sheet {
constexpr int kColumn = 256;
constexpr int kWidth = 512;
constexpr int kHeight = 1920;
static_assert(kWidth == 2 * kColumn, "the message sheet is two columns wide");
// Left column, top to bottom.
constexpr SheetRect kTitle{0, 0, kColumn, 64};
constexpr SheetRect kPressLine{0, kTitle.y + kTitle.h, kColumn, 32};
constexpr SheetRect kReadyBanner{0, kPressLine.y + kPressLine.h, kColumn, 32};
constexpr SheetRect kDeathBanner{0, kReadyBanner.y + kReadyBanner.h, kColumn, 32};
constexpr SheetRect kOpeningStrip{0, kDeathBanner.y + kDeathBanner.h, kColumn, 416};
constexpr SheetRect kEndingStrip{0, kOpeningStrip.y + kOpeningStrip.h, kColumn, 1088};
constexpr SheetRect kResultPanel{0, kEndingStrip.y + kEndingStrip.h, kColumn, 160};
// Where the game writes the item count and the seconds, from the panel's
// top-left corner; artgen puts the fields and their labels around them.
constexpr SheetPoint kResultCountPen{103, 67};
constexpr SheetPoint kResultTimePen{121, 106};
// Right column: the message of each item, by its tile code.
constexpr int kMessageHeight = 96;
constexpr SheetRect itemMessage(int code)
{
    return {kColumn, kMessageHeight * (code - kItemCodeFirst), kColumn, kMessageHeight};
}
}  // namespace msg_sheet

// The largest picture the game ships, both the widest and the tallest: the
// game names it to the media layer at start-up, which loads no picture larger
// than twice that each way (at 32 bits at most 15 MiB of pixels).
constexpr YarnPictureSize kLargestPicture{msg_sheet::kWidth, msg_sheet::kHeight};
static_assert(field_sheet::kWidth <= msg_sheet::kWidth && field_sheet::kHeight <= msg_sheet::kHeight &&
                  tuk_sheet::kWidth <= msg_sheet::kWidth && tuk_sheet::kHeight <= msg_sheet::kHeight,
              "the message sheet is the largest sheet");

// ---- Where the scenes put the regions on the window -------------------------

namespace screen_layout {
// The title scene: the title, and the press line that trembles around its place.
constexpr SheetPoint kTitleAt{32, 32};
constexpr SheetPoint kPressLineAt{32, 160};
// The story strips of the opening and the ending rise at this column.
constexpr int kStripX = 32;
// The ending's result panel.
constexpr SheetPoint kResultPanelAt{32, 40};
// Play: the hearts from the top-left corner, one cell apart; a marker for each
// lettered item, a to r (18, the three key items among them; neither the
// jump item nor the hidden one), in a row that ends at the top-right corner,
// in code order.
constexpr SheetPoint heartAt(int heart)
{
    return {tuk_sheet::kCell * heart, 0};
}
constexpr SheetPoint itemMarkerAt(int code)
{
    return {kWindowWidth - tuk_sheet::kMarkerOpen.w * (HiddenItem - code), 0};
}
static_assert(tuk_sheet::kMarkerOpen.w == tuk_sheet::kMarkerTaken.w, "the markers share one width");
// Play: the ready and death banners.
constexpr SheetPoint kBannerAt{32, 64};
// Play: the item message drops in from above; at rest its frame's top is at
// kItemFrameRestY. The frame is a black square with a white inside, the item's
// tile in its middle, and the message panel below it.
constexpr int kItemFrameRestY = 48;
constexpr SheetRect kItemFrame{144, 0, 32, 32};  // y from the frame's top
constexpr int kItemFrameBorder = 2;
constexpr SheetPoint kItemTileInFrame{(kItemFrame.w - kCellSize) / 2, (kItemFrame.h - kCellSize) / 2};
constexpr SheetPoint kItemPanelBelowFrame{32, kItemFrame.h + 16};
}  // namespace screen_layout

// A strip that rises from the bottom of the window has passed once it has
// risen by the window height plus its own height.
constexpr int stripLastRow(const SheetRect& strip)
{
    return kWindowHeight + strip.h;
}
