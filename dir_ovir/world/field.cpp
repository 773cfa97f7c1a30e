#include "dir_ovir/world/field.h"

#include "dir_ovir/flow/sheet_draw.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/game_main.h"
#include "yarn/yarn.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kStartDefault = 32.0f;     // start position without a Start cell
constexpr int kFramesPerAnimationStep = 10;
constexpr int kAnimationFrames = field_sheet::kFrames;  // one sheet row each
// Cells drawn around the one under the camera: enough to cover 20 x 15 cells.
constexpr int kDrawReachX = 12;
constexpr int kDrawReachY = 8;

bool inGrid(int x, int y)
{
    return x >= 0 && x < kFieldSize && y >= 0 && y < kFieldSize;
}

// The most bytes a map can have: every row full, with its CR LF.
constexpr std::size_t kLineEndBytes = 2;
constexpr std::size_t kLargestMapBytes = std::size_t(kFieldSize) * (kFieldSize + kLineEndBytes);

YarnFailure lineFailure(const std::string& file, std::size_t line, const char* what)
{
    return YarnFailure(file + ": line " + std::to_string(line) + ": " + what);
}

}  // namespace

Field::Field(GameMain& owner) : game(owner), playerData(owner.playerData)
{
    load(owner.mapFile);
}

void Field::load(const std::string& file)
{
    std::array<std::int32_t, kFieldSize * kFieldSize> fresh{};
    // Never more than a map can hold: a huge file costs no more than a map.
    const YarnTextFile map = Yarn_readTextFile(file, kLargestMapBytes);
    const std::string& bytes = map.bytes;
    // Some editors start a UTF-8 text with these three bytes; the map's tiles
    // are plain bytes, and a mark taken for three tiles would make line 1 too
    // long.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        throw lineFailure(file, 1, "starts with a UTF-8 byte-order mark; save the map without it");

    // Lines end at each line feed; the last byte of every line (the carriage
    // return of a CR LF line) is not a tile. A file that ends with a line feed
    // has a last, empty line.
    std::size_t lineStart = 0;
    std::size_t row = 0;
    while (lineStart <= bytes.size() && !bytes.empty()) {
        std::size_t lineEnd = lineStart;
        while (lineEnd < bytes.size() && bytes[lineEnd] != '\n')
            ++lineEnd;
        const std::size_t length = lineEnd - lineStart;
        if (length >= 2) {
            const std::size_t tileCount = length - 1;
            if (row >= std::size_t(kFieldSize))
                throw lineFailure(file, row + 1, "more than 128 rows");
            if (tileCount > std::size_t(kFieldSize))
                throw lineFailure(file, row + 1, "more than 128 tiles");
            for (std::size_t column = 0; column < tileCount; ++column)
                fresh[row * kFieldSize + column] = tileCodeOf(static_cast<unsigned char>(bytes[lineStart + column]));
        }
        ++row;
        lineStart = lineEnd + 1;
    }
    // Every line of what was read fits, yet there is more: 128 rows of at
    // most 128 tiles and a CR LF would have ended by now, so the rest can
    // only be more rows.
    if (map.tooLong)
        throw lineFailure(file, std::size_t(kFieldSize) + 1, "more than 128 rows");
    tiles = fresh;
}

Vec2D Field::findStart()
{
    Vec2D start(kStartDefault, kStartDefault);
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
            drawSheetRect("field", field_sheet::tile(code, frame), kCellSize * x - offsetX + kScreenCentrePixelX,
                          kCellSize * y - offsetY + kScreenCentrePixelY);
        }
    }
}
