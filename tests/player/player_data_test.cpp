// The record of a game's progress.
#include "dir_ovir/player/player_data.h"

#include <gtest/gtest.h>

TEST(PlayerData, CountsLettersOnceAndJumpItemsEach)
{
    PlayerData data;
    EXPECT_EQ(data.itemCount(), 0);
    EXPECT_FALSE(data.hasAllKeyItems());
    EXPECT_EQ(data.playSeconds, 0);

    // Two of the three key items are not enough; the answer turns true only once 19 joins 11 and
    // 15.
    data.items[11] = data.items[15] = true;
    EXPECT_FALSE(data.hasAllKeyItems());
    data.items[19] = true;
    EXPECT_TRUE(data.hasAllKeyItems());
    EXPECT_EQ(data.itemCount(), 3);

    // Five flags are now set and each adds one, while extraJumps adds its whole value: 5 + 3 = 8.
    data.items[12] = data.items[29] = true;
    data.extraJumps = 3;
    EXPECT_EQ(data.itemCount(), 8);

    data.playSeconds = 40;
    data.reset();
    EXPECT_EQ(data.itemCount(), 0);
    EXPECT_FALSE(data.hasAllKeyItems());
    EXPECT_EQ(data.playSeconds, 0);
    EXPECT_EQ(data.extraJumps, 0);
}

TEST(PlayerData, OnlyTheLettersAEAndIAreKeyItems)
{
    // Starts below zero, so a negative code must give false too.
    for (int code = -1; code <= 31; ++code)
        EXPECT_EQ(PlayerData::isKeyItem(code), code == 11 || code == 15 || code == 19) << code;
}
