// The shipped winning run, read from its committed trace: the way it takes
// enters every room of the world, and by the time it first drops through a
// platform it has taken an item whose message tells how (Down with Jump), so
// a player who skipped the opening still learns the move before needing it.
#include "dir_ovir/world/tiles.h"
#include "tools/fieldcheck/noise_rooms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kTop = QUORVIX_SOURCE_DIR;
const std::string kTrace = kTop + "/tests/replay/cases/shipped_win.trace";

// One frame of the trace, the fields these checks read.
struct Frame {
    int scene = 0;
    std::string input;
    double x = 0, y = 0, vy = 0;
    std::vector<int> items;
};

double number(const std::string& line, const std::string& key)
{
    const std::size_t at = line.find("\"" + key + "\":");
    return at == std::string::npos ? 0 : std::stod(line.substr(at + key.size() + 3));
}

std::string text(const std::string& line, const std::string& key)
{
    const std::size_t at = line.find("\"" + key + "\":\"");
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + key.size() + 4;
    return line.substr(from, line.find('"', from) - from);
}

std::vector<int> list(const std::string& line, const std::string& key)
{
    std::vector<int> out;
    const std::size_t at = line.find("\"" + key + "\":[");
    if (at == std::string::npos)
        return out;
    std::istringstream in(line.substr(at + key.size() + 4, line.find(']', at) - at - key.size() - 4));
    for (std::string n; std::getline(in, n, ',');)
        out.push_back(std::stoi(n));
    return out;
}

std::vector<Frame> readTrace()
{
    std::vector<Frame> frames;
    std::ifstream in(kTrace);
    for (std::string line; std::getline(in, line);)
        frames.push_back({int(number(line, "scene")), text(line, "in"), number(line, "x"),
                          number(line, "y"), number(line, "vy"), list(line, "items")});
    return frames;
}

std::vector<std::string> readMap()
{
    std::vector<std::string> rows;
    std::ifstream in(kTop + "/resource/dat/field.dat", std::ios::binary);
    for (std::string row; std::getline(in, row);)
        rows.push_back(row.substr(0, row.find('\r')));
    return rows;
}

// The item codes whose message (assets/art/texts/items.txt) names both words.
std::set<int> itemsTelling(const std::string& a, const std::string& b)
{
    std::set<int> codes;
    std::ifstream in(kTop + "/assets/art/texts/items.txt");
    int code = -1;
    std::string body;
    auto finish = [&] {
        if (code >= 0 && body.find(a) != std::string::npos && body.find(b) != std::string::npos)
            codes.insert(code);
    };
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("= ", 0) == 0) {
            finish();
            code = std::stoi(line.substr(2));
            body.clear();
        } else if (code >= 0 && !line.empty() && line[0] != '#') {
            body += " " + line;
        }
    }
    finish();
    return codes;
}

bool held(const std::string& input, char key)
{
    return input.find(key) != std::string::npos;
}

TEST(ShippedRoute, EntersEveryRoom)
{
    const std::vector<Frame> frames = readTrace();
    ASSERT_FALSE(frames.empty()) << kTrace;
    std::set<std::pair<int, int>> entered;
    for (const Frame& f : frames)
        if (f.scene == 2) {
            const auto room = fieldcheck::roomOf(int(f.x + 8) / 16, int(f.y + 8) / 16);
            entered.insert({room.column, room.row});
        }
    std::string missing;
    for (int c = 0; c < fieldcheck::kRoomColumns; ++c)
        for (int r = 0; r < fieldcheck::kRoomRows; ++r)
            if (!entered.count({c, r}))
                missing += " (" + std::to_string(c) + "," + std::to_string(r) + ")";
    EXPECT_EQ(missing, "") << "rooms the winning run never enters";
}

// A drop: at rest on platforms only, then Down and Jump held, and a row lower
// a few frames later.
TEST(ShippedRoute, FirstDropComesAfterAnItemThatTellsIt)
{
    const std::vector<Frame> frames = readTrace();
    const std::vector<std::string> map = readMap();
    ASSERT_FALSE(frames.empty()) << kTrace;
    ASSERT_EQ(map.size(), 128u);
    const std::set<int> telling = itemsTelling("DOWN", "JUMP");
    ASSERT_FALSE(telling.empty()) << "no item message names Down and Jump";
    auto platformUnder = [&](const Frame& f) {
        const int row = int(f.y) / 16 + 1, left = int(f.x) / 16, sub = int(f.x) % 16;
        const char a = map[row][left], b = map[row][left + 1];
        const char platform = kTileKinds[Platform].letter;
        return (sub < 14 ? a == platform : true) && (sub > 2 ? b == platform : true) &&
               (a == platform || b == platform);
    };
    // Each frame of the trace is the state after that frame's input.
    for (std::size_t i = 1; i + 15 < frames.size(); ++i) {
        const Frame& before = frames[i - 1];
        if (before.scene != 2 || before.vy != 0 || int(before.y) % 16 != 0 || !platformUnder(before) ||
            !held(frames[i].input, 'D') || !held(frames[i].input, 'z') || frames[i + 15].y < before.y + 16)
            continue;
        const Frame& f = before;
        bool told = false;
        for (int code : f.items)
            told = told || telling.count(code) > 0;
        EXPECT_TRUE(told) << "the first drop, at frame " << i << ", comes before any item that tells it";
        return;
    }
    FAIL() << "the winning run never drops through a platform";
}

}  // namespace
