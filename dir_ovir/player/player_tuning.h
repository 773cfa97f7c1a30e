// The numbers that decide how the character feels. Distances in pixels, speeds
// in pixels per frame, times in frames of 20 ms.
#pragma once

#include "dir_ovir/flow/game_config.h"

#include <cstdint>

namespace tuning {

constexpr double kGravity = 0.2;
// The limit is applied after the move, so a free fall moves 4.2 per frame.
constexpr float kFallSpeedLimit = 4.0f;
constexpr float kJumpSpeed = -4.0f;  // set, not added; also the hop after a hit
constexpr int kWalkSpeedPerDirection = 2;
constexpr int kConveyorShift = 2;
constexpr double kGroundKeep = 0.96;
constexpr double kGroundTake = 0.04;
constexpr double kAirKeep = 0.99;
constexpr double kAirTake = 0.01;
constexpr double kCameraKeep = 0.95;
constexpr double kCameraTake = 0.05;
constexpr double kCameraLookAhead = 30.0;  // frames of horizontal speed ahead

constexpr std::int32_t kHeartLife = 400;
constexpr std::int32_t kFullLife = 1200;
constexpr std::int32_t kPauseFrames = 50;        // Ready and Damaged last one more
constexpr std::int32_t kMessageLockFrames = 10;  // before a message can be closed
constexpr std::int32_t kAirJumpsAfterHit = -1;   // a hit allows one jump in mid-air

}  // namespace tuning
