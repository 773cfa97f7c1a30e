// The title: a press from its sixth frame on leads to the opening; the
// second line trembles; any music stops.
#include "dir_ovir/flow/random.h"
#include "dir_ovir/scenes/title_main.h"
#include "tests/player/bench.h"

#include <gtest/gtest.h>

#include <set>

using namespace bench;

namespace {

// Sampling comes first so that the scene's move sees the keys as the test has just set them; a
// press shows only as a change between two samplings.
void move(GameState& scene)
{
    Yarn_sampleInput();
    scene.move();
}

constexpr std::int64_t kLine = 0x0200C0;  // the trembling line's region of "msg"
constexpr std::int64_t kTitle = 0x0100C0; // the lower half of the title's region

}  // namespace

TEST(TitleScene, APressCountsFromTheSixthFrame)
{
    MediaBench b;
    // Each round builds a new title, so its frame count starts over; presses in frames 1 to 5 must
    // leave getNext() at 0, and the one in frame 6 must give 3.
    for (int pressFrame = 1; pressFrame <= 6; ++pressFrame) {
        SCOPED_TRACE("pressed in frame " + std::to_string(pressFrame));
        TitleMain title;
        b.releaseAll();
        for (int frame = 1; frame <= pressFrame; ++frame) {
            b.input.keys[YarnKeyZ] = frame == pressFrame;
            move(title);
        }
        EXPECT_EQ(title.getNext(), pressFrame == 6 ? 3 : 0);
        // Kept down, an early press never becomes a late one.
        for (int frame = 0; frame < 20; ++frame)
            move(title);
        EXPECT_EQ(title.getNext(), pressFrame == 6 ? 3 : 0);
    }
}

TEST(TitleScene, AButtonHeldFromThePreviousSceneDoesNothing)
{
    MediaBench b;
    b.input.keys[YarnKeySpace] = true;
    // This sampling records the key as down before the title exists, so its first move finds a
    // held key and not a new press.
    Yarn_sampleInput();  // already down when the title comes
    TitleMain title;
    for (int frame = 0; frame < 100; ++frame)
        move(title);
    EXPECT_EQ(title.getNext(), 0);
    // The release needs a sampled frame of its own; without it the next key down would still count
    // as the same hold.
    b.input.keys[YarnKeySpace] = false;
    move(title);
    b.input.keys[YarnKeySpace] = true;
    move(title);
    EXPECT_EQ(title.getNext(), 3);
}

TEST(TitleScene, TheLineTremblesWithinMinusThreeToOneEveryFifthFrame)
{
    MediaBench b;
    // A fixed seed makes the offsets repeat from run to run, so the check below that all five
    // values turn up cannot fail by chance.
    seedRandom(20070101);
    TitleMain title;
    title.draw();  // before the first move: the line exactly in its place
    EXPECT_EQ(b.pixel(32, 160), kLine);
    // The line covers 256 x 32 pixels from (32, 160), so its last pixel is (32 + 255, 160 + 31).
    EXPECT_EQ(b.pixel(287, 191), kLine);
    EXPECT_EQ(b.pixel(31, 160), kWhite);
    EXPECT_EQ(b.pixel(32, 159), kWhite);
    EXPECT_EQ(b.pixel(32, 95), kTitle);
    EXPECT_EQ(b.pixel(32, 96), kWhite);

    std::set<int> xs, ys;
    int lastX = 0, lastY = 0;
    for (int frame = 1; frame <= 2000; ++frame) {
        move(title);
        // Offsets may change only in frames 5, 10, 15 and so on; frames 1 to 4 must still hold the
        // initial 0.
        if (frame % 5 != 0) {
            ASSERT_EQ(title.shakeX, lastX) << "frame " << frame;
            ASSERT_EQ(title.shakeY, lastY) << "frame " << frame;
        }
        ASSERT_GE(title.shakeX, -3);
        ASSERT_LE(title.shakeX, 1);
        ASSERT_GE(title.shakeY, -3);
        ASSERT_LE(title.shakeY, 1);
        xs.insert(title.shakeX);
        ys.insert(title.shakeY);
        lastX = title.shakeX;
        lastY = title.shakeY;
    }
    // 2000 frames give 400 chances to change, enough for both axes to reach each value from -3 to
    // 1.
    EXPECT_EQ(xs, (std::set<int>{-3, -2, -1, 0, 1}));
    EXPECT_EQ(ys, (std::set<int>{-3, -2, -1, 0, 1}));

    title.draw();
    // The offset moves the whole line: a shakeX of -3 puts its left edge at 29 and its right edge
    // at 284.
    const int x = 32 + title.shakeX, y = 160 + title.shakeY;
    EXPECT_EQ(b.pixel(x, y), kLine);
    EXPECT_EQ(b.pixel(x + 255, y + 31), kLine);
    EXPECT_EQ(b.pixel(x - 1, y), kWhite);
    EXPECT_EQ(b.pixel(x + 256, y + 31), kWhite);
}

TEST(TitleScene, AnyMusicStopsAtOnce)
{
    MediaBench b;
    Yarn_playBgm("resource/sound/tuk2.ogg", -1, 0);
    { TitleMain title; }
    EXPECT_FALSE(Yarn_bgmLoaded());
    EXPECT_FALSE(Yarn_bgmPlaying());

    Yarn_playBgm("resource/sound/tuk2.ogg", -1, 0);
    // The second round begins in mid-fade, to show that the title ends a fade at once instead of
    // letting it run out.
    Yarn_stopBgm(5000);
    ASSERT_TRUE(Yarn_bgmFadingOut());
    // Emptying the log leaves only what the title's constructor does to be counted.
    b.clearSounds();
    { TitleMain title; }
    EXPECT_FALSE(Yarn_bgmLoaded());
    EXPECT_FALSE(Yarn_bgmPlaying());
    EXPECT_FALSE(Yarn_bgmFadingOut());
    ASSERT_EQ(b.sounds.size(), 1u);
    EXPECT_EQ(b.sounds[0].kind, YarnSoundCall::BgmStop);
    // The value is the fade length passed to the stop, so 0 here replaces the 5000 asked for
    // above.
    EXPECT_EQ(b.sounds[0].value, 0);
}
