// How the world's map is laid out: a border of solid cells one cell thick
// round 6 x 7 rooms of 21 x 18 cells each. assets/level/build_field.py
// builds the map so (its numbers are in assets/level/level_facts.json, which
// tests/level/facts_test.cpp holds against this header); fieldcheck's
// soft-lock sample takes cells from every room.
#pragma once

#include "dir_ovir/world/field_text.h"

namespace fieldcheck {

constexpr int kWorldBorder = 1;
constexpr int kRoomWidth = 21, kRoomHeight = 18, kRoomColumns = 6, kRoomRows = 7;

static_assert(2 * kWorldBorder + kRoomColumns * kRoomWidth == kFieldSize, "the rooms fill each row");
static_assert(2 * kWorldBorder + kRoomRows * kRoomHeight == kFieldSize, "the rooms fill each column");

}  // namespace fieldcheck
