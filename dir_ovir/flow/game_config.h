// The game's fixed configuration: the window, the frame rhythm and the files
// it reads by name. Everything that starts the game or names one of these
// files includes this header.
#pragma once

#include <cstdint>

constexpr const char* kCaption = "Quorvix 2007";
constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;
constexpr bool kFullScreenAtStart = false;

constexpr std::uint32_t kFramePeriodMs = 20;
constexpr std::int32_t kFramesPerSecond = 1000 / kFramePeriodMs;

// The map every game is loaded from.
constexpr const char* kMapFile = "resource/dat/field.dat";
// The play theme, and the theme of the opening and the ending.
constexpr const char* kPlayMusic = "resource/sound/tuk1.ogg";
constexpr const char* kStoryMusic = "resource/sound/tuk2.ogg";
