/*
 * Clears the record and answers what is held by scanning the flags in items.
 */
#include "dir_ovir/player/player_data.h"

void PlayerData::reset()
{
    items.fill(false);
    playSeconds = 0;
    extraJumps = 0;
}

bool PlayerData::hasAllKeyItems() const
{
    for (const std::int32_t code : keyItems) {
        if (!items[code])
            return false;
    }
    return true;
}

bool PlayerData::isKeyItem(std::int32_t code)
{
    for (const std::int32_t key : keyItems) {
        if (code == key)
            return true;
    }
    return false;
}

std::int32_t PlayerData::itemCount() const
{
    std::int32_t count = 0;
    for (const bool held : items)
        count += held ? 1 : 0;
    // takeItem sets no flag for a jump item, so extraJumps is added: 5 flags and 2 jumps give 7.
    return count + extraJumps;
}
