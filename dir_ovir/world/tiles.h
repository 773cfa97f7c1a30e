// The tile kinds: each tile code with its character in a map file, how the
// player meets it, and the sprite artgen draws in its column of the tile
// sheet. The game, fieldcheck, artgen and the fuzzers all read this one
// table: a new kind is a code and a row here, plus its art.
#pragma once

#include <cstdint>

enum TileCode : std::int32_t {
    Unlisted = -1,  // any byte not in the table: solid and invisible
    Empty = 0,
    Backdrop = 1,
    BlockU = 2,
    BlockB = 3,
    Platform = 4,  // one-way: stood on from above, passed from below and the side
    ConveyorLeft = 5,
    ConveyorRight = 6,
    Spike = 7,
    Ice = 8,
    JumpItem = 10,
    KeyItemA = 11,
    KeyItemE = 15,
    KeyItemI = 19,
    HiddenItem = 29,  // shown and taken only from 17 items held
    Start = 30,
};

constexpr int kTileCodeCount = Start + 1;  // codes 0..Start
constexpr int kItemCodeFirst = 10;
constexpr int kItemCodeLast = 29;
// Items in the world, one of each kind: the ending counts them against this.
constexpr int kItemCount = kItemCodeLast - kItemCodeFirst + 1;

struct TileKind {
    char letter;      // its character in a map file; '\0' for a code no map gives
    bool solid;       // blocks the player from every side
    bool floor;       // can be stood on: every solid kind, and the one-way platform
    bool item;        // taken when touched, drawn without animation
    const char* art;  // the sprite drawn in its column of field.bmp; "" for none
};

// Indexed by tile code.
inline constexpr TileKind kTileKinds[] = {
    {' ', false, false, false, ""},               // Empty: open air, the key colour
    {'H', false, false, false, "backdrop"},       // Backdrop
    {'U', true, true, false, "block_stone"},      // BlockU
    {'B', true, true, false, "block_brick"},      // BlockB
    {'~', false, true, false, "platform"},        // Platform
    {'<', true, true, false, "conveyor_left"},    // ConveyorLeft
    {'>', true, true, false, "conveyor_right"},   // ConveyorRight
    {'*', true, true, false, "spikes"},           // Spike
    {'I', true, true, false, "ice"},              // Ice
    {'\0', false, false, true, ""},               // 9: never in a map; reads as an item
    {'P', false, false, true, "item_boot"},       // JumpItem
    {'a', false, false, true, "item_a"},          // KeyItemA
    {'b', false, false, true, "item_b"},
    {'c', false, false, true, "item_c"},
    {'d', false, false, true, "item_d"},
    {'e', false, false, true, "item_e"},          // KeyItemE
    {'f', false, false, true, "item_f"},
    {'g', false, false, true, "item_g"},
    {'h', false, false, true, "item_h"},
    {'i', false, false, true, "item_i"},          // KeyItemI
    {'j', false, false, true, "item_j"},
    {'k', false, false, true, "item_k"},
    {'l', false, false, true, "item_l"},
    {'m', false, false, true, "item_m"},
    {'n', false, false, true, "item_n"},
    {'o', false, false, true, "item_o"},
    {'p', false, false, true, "item_p"},
    {'q', false, false, true, "item_q"},
    {'r', false, false, true, "item_r"},
    {'z', false, false, true, "item_z"},          // HiddenItem
    {'@', true, true, false, "start"},            // Start: emptied before play
};

static_assert(sizeof kTileKinds / sizeof kTileKinds[0] == kTileCodeCount, "one row per tile code");

// Unlisted, and any code outside the table: a solid, invisible wall.
inline constexpr TileKind kUnlistedKind{'\0', true, true, false, ""};

constexpr const TileKind& tileKind(std::int32_t code)
{
    // One unsigned compare also sends Unlisted (-1) to the wall: this is
    // asked for every cell drawn and every collision probe.
    return static_cast<std::uint32_t>(code) < std::uint32_t(kTileCodeCount) ? kTileKinds[code] : kUnlistedKind;
}

// The item kinds as one bit per code, made from the table: the draw loop
// asks it for every cell on the window.
constexpr std::uint32_t itemCodeBits()
{
    std::uint32_t bits = 0;
    for (std::int32_t code = 0; code < kTileCodeCount; ++code)
        bits |= kTileKinds[code].item ? std::uint32_t(1) << code : 0;
    return bits;
}
static_assert(kTileCodeCount <= 32, "the item bits hold one bit per code");
inline constexpr std::uint32_t kItemCodeBits = itemCodeBits();

constexpr bool isItemCode(std::int32_t code)
{
    return static_cast<std::uint32_t>(code) < std::uint32_t(kTileCodeCount) &&
           (kItemCodeBits >> code & 1) != 0;
}

// The map character of a code, '?' for one no map gives.
constexpr char tileLetter(std::int32_t code)
{
    return tileKind(code).letter != '\0' ? tileKind(code).letter : '?';
}

// The code of one map byte, Unlisted for a byte no kind has as its letter.
constexpr std::int32_t tileCodeOf(unsigned char byte)
{
    if (byte == 0)
        return Unlisted;
    for (std::int32_t code = 0; code < kTileCodeCount; ++code) {
        if (static_cast<unsigned char>(kTileKinds[code].letter) == byte)
            return code;
    }
    return Unlisted;
}

// Each map character names one kind: a second row with the same letter could
// never be loaded.
constexpr bool tileLettersAreDistinct()
{
    for (std::int32_t code = 0; code < kTileCodeCount; ++code) {
        if (kTileKinds[code].letter != '\0' && tileCodeOf(static_cast<unsigned char>(kTileKinds[code].letter)) != code)
            return false;
    }
    return true;
}
static_assert(tileLettersAreDistinct(), "each map character names one tile kind");

// The player's record and the message sheet count the items from
// kItemCodeFirst to kItemCodeLast.
constexpr bool itemCodesAreItems()
{
    for (std::int32_t code = kItemCodeFirst; code <= kItemCodeLast; ++code) {
        if (!kTileKinds[code].item || kTileKinds[code].letter == '\0')
            return false;
    }
    return true;
}
static_assert(itemCodesAreItems(), "codes kItemCodeFirst..kItemCodeLast are items a map can hold");
