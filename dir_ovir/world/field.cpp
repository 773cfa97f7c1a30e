#include "dir_ovir/world/field.h"

#include "dir_ovir/flow/resource_keys.h"
#include "dir_ovir/flow/sheet_draw.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/world/field_text.h"
#include "yarn/yarn.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kFramesPerAnimationStep = 10;
constexpr int kAnimationFrames = field_sheet::kFrames;  // one sheet row each
// Cells drawn around the one under the camera, which is at the window's
// centre: the window is 20 cells wide and 15 high, and the camera's place
// within its cell shifts the grid by up to 15 pixels, so cells from 10 to
// the left to 10 to the right, and from 8 above to 8 below, can show.
constexpr int kDrawReachX = 10;
constexpr int kDrawReachY = 8;

bool inGrid(int x, int y)
{
    return x >= 0 && x < kFieldSize && y >= 0 && y < kFieldSize;
}

}  // namespace

Field::Field(GameMain& owner) : game(owner), playerData(owner.playerData)
{
    load(owner.mapFile);
}

void Field::load(const std::string& file)
{
    // Never more than a map can hold: a huge file costs no more than a map.
    const YarnTextFile map = Yarn_readTextFile(file, kLargestMapBytes);
    const FieldReading reading = readFieldText(map.bytes, map.tooLong);
    if (!reading.failure.empty())
        throw YarnFailure(file + ": " + reading.failure);
    tiles = reading.tiles;
}

Vec2D Field::findStart()
{
    Vec2D start(static_cast<float>(kDefaultStartPixel), static_cast<float>(kDefaultStartPixel));
    for (int y = 0; y < kFieldSize; ++y) {
        for (int x = 0; x < kFieldSize; ++x) {
            if (getTile(x, y) == Start) {
                start = Vec2D(float(kCellSize * x), float(kCellSize * y));
                clearTile(x, y);
            }
        }
    }
    return start;
}

std::int32_t Field::getTile(int x, int y) const
{
    return inGrid(x, y) ? tiles[y * kFieldSize + x] : Unlisted;
}

bool Field::isSolid(int x, int y) const
{
    return tileKind(getTile(x, y)).solid;
}

bool Field::isFloor(int x, int y) const
{
    return tileKind(getTile(x, y)).floor;
}

bool Field::isItem(int x, int y) const
{
    return tileKind(getTile(x, y)).item;
}

bool Field::canTake(int x, int y) const
{
    return isItem(x, y) && !(getTile(x, y) == HiddenItem && isHiddenItemLocked());
}

bool Field::isHiddenItemLocked() const
{
    return playerData.itemCount() < kHiddenItemUnlockCount;
}

void Field::clearTile(int x, int y)
{
    if (inGrid(x, y))
        tiles[y * kFieldSize + x] = Empty;
}

void Field::draw()
{
    const Vec2D camera = game.view.getPosition();
    const int baseX = static_cast<int>(camera.x / float(kCellSize));
    const int baseY = static_cast<int>(camera.y / float(kCellSize));
    // The fraction of the camera is dropped before the offset is applied, so
    // the whole grid scrolls by whole pixels.
    const int offsetX = static_cast<int>(camera.x);
    const int offsetY = static_cast<int>(camera.y);
    const int animation = (frameCount / kFramesPerAnimationStep) % kAnimationFrames;
    const bool hiddenLocked = isHiddenItemLocked();

    // Column by column, and only the cells inside the grid.
    const int firstX = std::max(baseX - kDrawReachX, 0);
    const int lastX = std::min(baseX + kDrawReachX, kFieldSize - 1);
    const int firstY = std::max(baseY - kDrawReachY, 0);
    const int lastY = std::min(baseY + kDrawReachY, kFieldSize - 1);
    for (int x = firstX; x <= lastX; ++x) {
        for (int y = firstY; y <= lastY; ++y) {
            const std::int32_t code = tiles[y * kFieldSize + x];
            int frame = animation;
            if (isItemCode(code)) {
                if (code == HiddenItem && hiddenLocked)
                    continue;
                frame = 0;  // items do not animate
            }
            drawSheetRect(kFieldPicture, field_sheet::tile(code, frame), kCellSize * x - offsetX + kScreenCentrePixelX,
                          kCellSize * y - offsetY + kScreenCentrePixelY);
        }
    }
}
