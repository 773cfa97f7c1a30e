// The rooms the world is built from (world_layout.h), each named in the
// level's notes by a line "== COLUMN ROW NAME". The timing check names the room of each leg; the
// soft-lock sample takes a cell of each room.
#pragma once

#include "tools/fieldcheck/world_layout.h"

#include <map>
#include <string>
#include <utility>

namespace fieldcheck {

// Where the notes are, from the folder that holds resource/.
constexpr const char* kRoomNotes = "assets/level/rooms.txt";

struct Room {
    int column = 0, row = 0;
};

// The room a cell lies in (a border cell counts to the room beside it).
Room roomOf(int cellX, int cellY);

class RoomNames {
public:
    // Reads the names from the notes; a missing file names no room.
    explicit RoomNames(const std::string& file);
    // "(5, 0) sky peak", or "(5, 0)" for a room the notes do not name.
    std::string describe(Room room) const;

private:
    std::map<std::pair<int, int>, std::string> names_;
};

}  // namespace fieldcheck
