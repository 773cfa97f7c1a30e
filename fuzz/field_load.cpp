// Fuzzes the map loader: any bytes as resource/dat/field.dat, then every tile
// query over the grid and a border around it. The loader must either refuse
// the file with one line of text or fill the grid exactly as the map rules say.
#include "dir_ovir/flow/start.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/world/field.h"
#include "yarn/yarn.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string mapPath;
PlayerData* data = nullptr;
GameMain* game = nullptr;

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "fuzz_field_load: %s\n", why.c_str());
    std::abort();
}

// The most bytes a map file can have: 128 rows of 128 tiles with CR LF.
constexpr std::size_t kLargestMap = 128 * 130;

// The grid the map rules give for these bytes; false when a line reaches past
// the grid, the file is longer than any map or it starts with a UTF-8
// byte-order mark (the loader refuses such files).
bool expectedGrid(const std::uint8_t* bytes, std::size_t size, std::array<std::int32_t, 128 * 128>& grid,
                  int& rowsReached)
{
    grid.fill(Empty);
    if (size > kLargestMap || (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF))
        return false;
    std::size_t row = 0;
    std::size_t start = 0;
    while (size > 0 && start <= size) {
        std::size_t end = start;
        while (end < size && bytes[end] != '\n')
            ++end;
        const std::size_t length = end - start;
        if (length >= 2) {
            if (row >= 128 || length - 1 > 128)
                return false;
            for (std::size_t column = 0; column + 1 < length; ++column) {
                const std::uint8_t byte = bytes[start + column];
                grid[row * 128 + column] = tileCodeOf(byte);
            }
            rowsReached = int(row) + 1;
        }
        ++row;
        start = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A play scene needs the media layer and the play music; everything else
    // it reads is optional. Work in a folder of our own.
    // Memory-backed when there is such a folder: one map file is written per input.
    static std::string pattern =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()).string()
        + "/quorvix-fuzz-field-XXXXXX";
    if (!mkdtemp(pattern.data()))
        fail("cannot make a working folder");
    static const fs::path work = fs::absolute(pattern);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(work, ignored);
    });
    const fs::path caller = fs::current_path();
    fs::current_path(work);
    fs::create_directories("resource/sound");
    fs::create_directories("resource/dat");
    fs::copy_file(fs::path(QUORVIX_SOURCE_DIR) / "resource/sound/tuk1.ogg", "resource/sound/tuk1.ogg");
    std::FILE* map = std::fopen("resource/dat/field.dat", "wb");
    if (!map)
        fail("cannot write the first map");
    std::fclose(map);
    mapPath = fs::absolute("fuzz.dat").string();

    // Headless whatever the environment says; the map is all it loads.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    startGame({YarnDrivers::Headless, RunLog::None, Resources::None});
    data = new PlayerData;
    game = new GameMain(*data);
    // Back where libFuzzer was started, so relative corpus folders work.
    fs::current_path(caller);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    std::FILE* out = std::fopen(mapPath.c_str(), "wb");
    if (!out)
        fail("cannot write " + mapPath);
    if (size > 0 && std::fwrite(bytes, 1, size, out) != size)
        fail("cannot write " + mapPath);
    std::fclose(out);

    std::array<std::int32_t, 128 * 128> expected;
    int rowsReached = 0;
    const bool accepted = expectedGrid(bytes, size, expected, rowsReached);
    Field& field = game->field;
    try {
        field.load(mapPath);
    } catch (const YarnFailure& failure) {
        if (accepted)
            fail(std::string("a map within the limits was refused: ") + failure.what());
        const std::string text = failure.what();
        if (text.rfind(mapPath + ": ", 0) != 0 || text.find('\n') != std::string::npos)
            fail("a refused map's failure is not one line naming the file: " + text);
        return 0;
    }
    if (!accepted)
        fail("a map reaching past the grid was accepted");

    if (field.tiles != expected)
        fail("the grid differs from the map rules");
    // Every query on every row the file reached, one empty row after them and
    // a border of two cells outside the grid all round.
    const int lastRow = rowsReached + 1 < 130 ? rowsReached + 1 : 130;
    for (int y = -2; y < lastRow; ++y) {
        for (int x = -2; x < 130; ++x) {
            const bool inside = x >= 0 && x < 128 && y >= 0 && y < 128;
            const std::int32_t code = field.getTile(x, y);
            if (code != (inside ? expected[y * 128 + x] : std::int32_t(Unlisted)))
                fail("cell " + std::to_string(x) + "," + std::to_string(y) + " holds " + std::to_string(code));
            const bool item = field.isItem(x, y);
            if (item != tileKind(code).item)
                fail("isItem disagrees with the tile code " + std::to_string(code));
            if (field.isSolid(x, y) && !field.isFloor(x, y))
                fail("a solid cell that is no floor: code " + std::to_string(code));
            if (item && field.isFloor(x, y))
                fail("an item that is floor: code " + std::to_string(code));
            if (field.canTake(x, y) && !item)
                fail("a cell that can be taken but is no item: code " + std::to_string(code));
            if (field.isSpike(x, y) != (code == Spike))
                fail("isSpike disagrees with the tile code " + std::to_string(code));
        }
    }

    const Vec2D start = field.findStart();
    if (!(start.x >= 0.0f && start.x < 2048.0f && start.y >= 0.0f && start.y < 2048.0f))
        fail("the start lies outside the world");
    for (const std::int32_t code : field.tiles) {
        if (code == Start)
            fail("a start cell is left after findStart");
    }
    return 0;
}
