// Fuzzes the map reader and loader: any bytes as a map text, read directly
// and as resource/dat/field.dat, then every tile query over the grid and a
// border around it. The reading must either refuse the text with one line or
// fill the grid exactly as the map rules say, and the loader must do as the
// reading says.
#include "dir_ovir/flow/start.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/world/field.h"
#include "dir_ovir/world/field_text.h"
#include "yarn/yarn.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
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

// Holds the reading of the map text against the map rules walked byte by
// byte (not line by line, as the reader splits): a byte is a tile unless it
// is a line feed or the last byte of its line; the tile at row r, column c
// is its code; every other cell is Empty; a tile outside the grid, a text
// longer than any map or a UTF-8 byte-order mark makes the game refuse it.
void checkReading(const std::uint8_t* bytes, std::size_t size, const FieldReading& reading,
                  int& rowsReached)
{
    bool refused = size > kLargestMapBytes ||
                   (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF);
    FieldGrid expected{};
    std::size_t row = 0, column = 0;
    for (std::size_t i = 0; i < size && i < kLargestMapBytes; ++i) {
        if (bytes[i] == '\n') {
            ++row;
            column = 0;
            continue;
        }
        const bool lastOfLine = i + 1 == size || bytes[i + 1] == '\n';
        if (!lastOfLine) {
            if (row < std::size_t(kFieldSize) && column < std::size_t(kFieldSize))
                expected[row * kFieldSize + column] = tileCodeOf(bytes[i]);
            else
                refused = true;
            rowsReached = int(row) + 1;
        }
        ++column;
    }
    if (refused != !reading.failure.empty())
        fail(refused ? "a map reaching past the grid was accepted"
                     : "a map within the limits was refused: " + reading.failure);
    if (refused && (reading.failure.rfind("line ", 0) != 0 || reading.failure.find('\n') != std::string::npos))
        fail("a refusal is not one line naming the line: " + reading.failure);
    if (!refused && reading.tiles != expected)
        fail("the grid differs from the map rules");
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

    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const FieldReading reading =
        readFieldText(text.substr(0, kLargestMapBytes), size > kLargestMapBytes);
    int rowsReached = 0;
    checkReading(bytes, size, reading, rowsReached);

    // The game's loader is that reading of the file.
    Field& field = game->field;
    try {
        field.load(mapPath);
    } catch (const YarnFailure& failure) {
        if (failure.what() != mapPath + ": " + reading.failure)
            fail(std::string("the loader's refusal is not the reading's: ") + failure.what());
        return 0;
    }
    if (!reading.failure.empty())
        fail("the loader took a map the reading refuses");
    if (field.tiles != reading.tiles)
        fail("the loader's grid is not the reading's");
    // Every query on every row the file reached, one empty row after them and
    // a border of two cells outside the grid all round.
    const int lastRow = rowsReached + 1 < 130 ? rowsReached + 1 : 130;
    for (int y = -2; y < lastRow; ++y) {
        for (int x = -2; x < 130; ++x) {
            const bool inside = x >= 0 && x < 128 && y >= 0 && y < 128;
            const std::int32_t code = field.getTile(x, y);
            if (code != (inside ? reading.tiles[y * 128 + x] : std::int32_t(Unlisted)))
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
