// An hour of play in a few seconds: 180,000 frames of the play scene on the
// shipped map, driven by a scripted wander (walk right, walk left, jump, drop
// through platforms), with no frame pacing. A lost or won game starts a new
// one, as the scene machine would. Resident memory after the run must be
// within 1 MiB of what it was after the first 1,000 frames.
#include "dir_ovir/flow/resources.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/game_main.h"
#include "tests/support/fixture.h"
#include "yarn/yarn.h"
#include "yarn/yarn_keys.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr long kFrames = 180'000;   // an hour at 50 frames per second
constexpr long kSettleFrames = 1'000;
constexpr long kDrawEvery = 50;     // draw one frame a second: the drawing path, at a tenth of the cost
constexpr long kAllowedGrowthKiB = 1024;


#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// The wander: walks right, then left, for lengths that change from one leg to
// the next so that the walk does not settle between the same two walls, with
// 40 frames of drop-throughs after each leg; a jump every 24 frames all along
// (which also closes item messages and leaves the game-over picture).
class Wander {
public:
    void keysFor(long frame, YarnManualInput& input)
    {
        if (frame >= legEnd_) {
            ++leg_;
            legStart_ = frame;
            legEnd_ = frame + kLegFrames[leg_ % std::size(kLegFrames)] + kDropFrames;
        }
        const bool walking = frame < legEnd_ - kDropFrames;
        const bool right = leg_ % 2 == 0;
        input.keys[YarnKeyRight] = walking && right;
        input.keys[YarnKeyLeft] = walking && !right;
        input.keys[YarnKeyDown] = !walking;
        input.keys[YarnKeyZ] = (frame - legStart_) % 24 < 4;
    }

private:
    static constexpr long kLegFrames[] = {300, 700, 150, 900, 450, 200, 1200, 500};
    static constexpr long kDropFrames = 40;
    long leg_ = -1;
    long legStart_ = 0;
    long legEnd_ = 0;
};

bool shippedGameComplete()
{
    for (const Resource& r : kResources) {
        if (!fs::is_regular_file(fs::path(QUORVIX_SOURCE_DIR) / r.file))
            return false;
    }
    return true;
}

TEST(Soak, AnHourOfPlayKeepsMemoryFlat)
{
    testing_support::ScratchDir scratch;
    if (shippedGameComplete()) {
        fs::create_directory_symlink(fs::path(QUORVIX_SOURCE_DIR) / "resource", "resource");
    } else {
        // Until the shipped map and pictures are there: a floor with a wall at
        // each end, a platform and a few items.
        std::string rows;
        for (int y = 0; y < 20; ++y) {
            std::string row(128, ' ');
            row.front() = row.back() = 'U';
            if (y == 17)
                row.replace(20, 10, std::string(10, '~'));
            if (y == 18)
                row[40] = 'b', row[60] = 'P', row[90] = 'c';
            if (y == 19)
                row = std::string(128, 'U');
            rows += row + "\n";
        }
        rows[18 * 129 + 5] = '@';
        testing_support::writeTestResources(testing_support::crlf(rows));
    }

    testing_support::startYarn();
    loadResources();
    YarnManualInput input;
    Yarn_setInputSource(&input);
    Wander wander;

    PlayerData data;
    auto game = std::make_unique<GameMain>(data);
    long games = 1;
    long startKiB = 0;
    float leftmost = game->player.position.x, rightmost = leftmost;
    float highest = game->player.position.y, lowest = highest;
    for (long frame = 0; frame < kFrames; ++frame) {
        wander.keysFor(frame, input);
        Yarn_sampleInput();
        if (frame % kDrawEvery == 0) {
            game->draw();
            Yarn_flip();
        }
        game->move();
        leftmost = std::min(leftmost, game->player.position.x);
        rightmost = std::max(rightmost, game->player.position.x);
        highest = std::min(highest, game->player.position.y);
        lowest = std::max(lowest, game->player.position.y);
        if (game->getNext() != 0) {
            game.reset();  // the old scene goes before the new one is made
            game = std::make_unique<GameMain>(data);
            ++games;
        }
        if (frame + 1 == kSettleFrames)
            startKiB = residentKiB();
    }
    const long endKiB = residentKiB();
    game.reset();
    Yarn_setInputSource(nullptr);
    Yarn_quit();

    std::printf("soak: %ld frames, %ld games, x %.0f..%.0f, y %.0f..%.0f; resident %ld KiB after %ld frames, "
                "%ld KiB at the end (%+ld KiB)\n",
                kFrames, games, double(leftmost), double(rightmost), double(highest), double(lowest), startKiB,
                kSettleFrames, endKiB, endKiB - startKiB);
    ASSERT_GT(startKiB, 0) << "no VmRSS in /proc/self/status";
    if (kAddressSanitizer) {
        // AddressSanitizer holds freed memory back in quarantine, so resident
        // memory grows with every scene made; here the run hunts for leaks and
        // undefined behaviour, the figure is for the plain build.
        std::printf("soak: the memory figure is not checked under AddressSanitizer\n");
        return;
    }
    EXPECT_LE(endKiB - startKiB, kAllowedGrowthKiB);
}

}  // namespace
