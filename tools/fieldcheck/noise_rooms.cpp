/*
 * Finds the room of a map cell and the name the notes give it. roomOf is plain arithmetic on the
 * world's layout, while RoomNames reads the notes once when built and describe only looks names
 * up.
 */
#include "tools/fieldcheck/noise_rooms.h"

#include "tools/fieldcheck/map_text.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace fieldcheck {

namespace {

// Far beyond the notes of 42 rooms (about 20 kB).
constexpr std::size_t kLongestNotes = 1 << 20;

}  // namespace

Room roomOf(int cellX, int cellY)
{
    Room r;
    // Cells inside the border start at 1, so cell kRoomWidth is still in column 0 and the next one
    // in column 1. The clamp keeps border cells in the grid.
    r.column = std::clamp((cellX - 1) / kRoomWidth, 0, kRoomColumns - 1);
    r.row = std::clamp((cellY - 1) / kRoomHeight, 0, kRoomRows - 1);
    return r;
}

RoomNames::RoomNames(const std::string& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return;
    std::istringstream in(readWholeFile(file, kLongestNotes));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("== ", 0) != 0)
            continue;
        std::istringstream fields(line.substr(3));
        int column = 0, row = 0;
        std::string name;
        if (!(fields >> column >> row))
            continue;
        std::getline(fields >> std::ws, name);
        // getline splits at '\n' only, so notes with Windows line ends leave a '\r' here.
        while (!name.empty() && (name.back() == '\r' || name.back() == ' '))
            name.pop_back();
        // When a room is named twice, the later line wins.
        names_[{column, row}] = name;
    }
}

std::string RoomNames::describe(Room room) const
{
    std::string text = "(" + std::to_string(room.column) + ", " + std::to_string(room.row) + ")";
    const auto found = names_.find({room.column, room.row});
    if (found != names_.end() && !found->second.empty())
        text += " " + found->second;
    return text;
}

}  // namespace fieldcheck
