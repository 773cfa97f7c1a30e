// The level scripts (assets/level/*.py) read the grid, the rooms and the tile
// letters from assets/level/level_facts.json; these must be the game's and
// fieldcheck's, or a map built from rooms would not be the map they read.
#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/world/field.h"
#include "dir_ovir/world/tiles.h"
#include "tools/fieldcheck/world_layout.h"
#include "yarn/file_io.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kFactsFile = std::string(QUORVIX_SOURCE_DIR) + "/assets/level/level_facts.json";

// The value of "key" in the facts file: a number, or a string of plain
// characters (the file has no escapes: a backslash fails the test).
std::string factText(const std::string& facts, const std::string& key)
{
    const std::size_t at = facts.find("\"" + key + "\":");
    if (at == std::string::npos)
        return "(no " + key + ")";
    std::size_t start = facts.find_first_not_of(" ", at + key.size() + 3);
    if (facts[start] == '"') {
        const std::size_t end = facts.find('"', start + 1);
        return facts.substr(start + 1, end - start - 1);
    }
    return facts.substr(start, facts.find_first_of(",\n", start) - start);
}

// The letters of the kinds that pass the test, in code order.
template <typename Test>
std::string lettersOf(Test test)
{
    std::string letters;
    for (std::int32_t code = 0; code < kTileCodeCount; ++code)
        if (tileKind(code).letter != '\0' && test(code))
            letters += tileKind(code).letter;
    return letters;
}

TEST(LevelFacts, AreTheGamesAndFieldchecks)
{
    const yarn_detail::WholeFile read = yarn_detail::readWholeFile(kFactsFile, 1 << 16);
    ASSERT_EQ(read.failure, "") << kFactsFile;
    const std::string& facts = read.bytes;
    ASSERT_EQ(facts.find('\\'), std::string::npos) << kFactsFile << " holds an escape";

    using namespace fieldcheck;
    const struct {
        const char* key;
        std::string game;
    } cases[] = {
        {"map_file", kMapFile},
        {"grid_size", std::to_string(kFieldSize)},
        {"border", std::to_string(kWorldBorder)},
        {"room_width", std::to_string(kRoomWidth)},
        {"room_height", std::to_string(kRoomHeight)},
        {"room_columns", std::to_string(kRoomColumns)},
        {"room_rows", std::to_string(kRoomRows)},
        {"tiles", lettersOf([](std::int32_t) { return true; })},
        {"items", lettersOf([](std::int32_t code) { return tileKind(code).item; })},
        {"solid", lettersOf([](std::int32_t code) { return tileKind(code).solid; })},
    };
    for (const auto& c : cases)
        EXPECT_EQ(factText(facts, c.key), c.game) << c.key << " in " << kFactsFile;
}

}  // namespace
