// The record of one game's progress that outlives the play scene: the items
// taken, the jump items taken and the play time. One object lives for the
// whole run; every new Player resets it and the ending reads it.
#pragma once

#include "dir_ovir/world/field.h"

#include <array>
#include <cstdint>

class PlayerData {
public:
    PlayerData() { reset(); }

    void reset();
    // Whether the three key items are all held.
    bool hasAllKeyItems() const;
    static bool isKeyItem(std::int32_t code);
    // Items held: every true entry of items, plus the jump items taken.
    std::int32_t itemCount() const;

    std::array<bool, kTileCodeCount> items{};  // indexed by tile code; set for 11..29 only
    std::int32_t playSeconds = 0;
    std::int32_t extraJumps = 0;  // jump items taken: jumps allowed in mid-air

    static constexpr std::array<std::int32_t, 3> keyItems = {KeyItemA, KeyItemE, KeyItemI};
};
