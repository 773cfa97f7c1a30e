// The level's notes give every room one idea ("# idea: ..." under its "=="
// line), and no idea stands for more than four rooms: a player meets each
// thing a few times, not a dozen.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

constexpr int kMostRoomsAnIdea = 4;

TEST(LevelNotes, EveryRoomHasOneIdeaAndNoIdeaIsWornOut)
{
    std::ifstream in(std::string(QUORVIX_SOURCE_DIR) + "/assets/level/rooms.txt");
    ASSERT_TRUE(in) << "no assets/level/rooms.txt";
    std::map<std::string, int> ideasOfRoom;  // room line -> ideas named
    std::map<std::string, int> roomsOfIdea;
    std::string room;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("==", 0) == 0) {
            room = line;
            ideasOfRoom[room] = 0;
        } else if (!room.empty() && line.rfind("# idea: ", 0) == 0) {
            ++ideasOfRoom[room];
            ++roomsOfIdea[line.substr(8)];
        }
    }
    EXPECT_EQ(ideasOfRoom.size(), 42u);
    for (const auto& [name, count] : ideasOfRoom)
        EXPECT_EQ(count, 1) << name;
    for (const auto& [idea, count] : roomsOfIdea)
        EXPECT_LE(count, kMostRoomsAnIdea) << "'" << idea << "' stands for " << count << " rooms";
}

}  // namespace
