// The keys the game's pictures and sound effects are stored under in the
// media layer: the resource table registers each file under its key, and the
// drawing and the sounds of play name them from here.
#pragma once

// Pictures.
constexpr const char* kTukPicture = "tuk";      // the character, its hearts and markers
constexpr const char* kFieldPicture = "field";  // the tiles
constexpr const char* kMsgPicture = "msg";      // titles, strips, panels and item messages

// Sound effects.
constexpr const char* kHealSound = "heal";
constexpr const char* kKeyItemSound = "itemget";  // a key item taken
constexpr const char* kItemSound = "itemget2";    // any other item taken
constexpr const char* kDamageSound = "damage";
constexpr const char* kJumpSound = "jump";
