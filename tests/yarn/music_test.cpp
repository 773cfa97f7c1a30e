// The one music stream on the real SDL_mixer: stopping with and without a
// fade, a file that cannot be loaded, and starting the same file again.
#include "tests/support/fixture.h"
#include "tests/yarn/checks.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace testing_support;
using checks::failureText;

namespace {

class Music : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeOgg("tuk1.ogg", 2000);
        writeOgg("tuk2.ogg", 2000);
        startYarn();
    }
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
};

TEST_F(Music, StopWithoutMusicDoesNothing)
{
    Yarn_stopBgm(0);
    Yarn_stopBgm(0);
    Yarn_stopBgm(5000);
    EXPECT_FALSE(Yarn_bgmLoaded());
    EXPECT_FALSE(Yarn_bgmPlaying());
}

TEST_F(Music, FadeKeepsTheStreamUntilAStopWithZero)
{
    Yarn_playBgm("tuk1.ogg", -1, 0);
    EXPECT_TRUE(Yarn_bgmLoaded());
    EXPECT_TRUE(Yarn_bgmPlaying());
    Yarn_stopBgm(5000);
    EXPECT_TRUE(Yarn_bgmLoaded());
    EXPECT_TRUE(Yarn_bgmFadingOut());
    Yarn_stopBgm(0);
    EXPECT_FALSE(Yarn_bgmLoaded());
    EXPECT_FALSE(Yarn_bgmPlaying());
    Yarn_stopBgm(0);  // and a second stop has nothing left to do
    EXPECT_FALSE(Yarn_bgmLoaded());
}

TEST_F(Music, FadeInStartsTheMusic)
{
    Yarn_playBgm("tuk2.ogg", -1, 3000);
    EXPECT_TRUE(Yarn_bgmLoaded());
    EXPECT_TRUE(Yarn_bgmPlaying());
}

TEST_F(Music, UnloadableFileRaisesAndLeavesNoMusic)
{
    Yarn_playBgm("tuk1.ogg", -1, 0);
    const std::string text = failureText([] { Yarn_playBgm("resource/sound/none.ogg", -1, 0); });
    EXPECT_EQ(text.rfind("Yarn_playBgm: ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("Yarn_playBgm: ").size()) << text;
    // The previous stream was halted and released before the load was tried.
    EXPECT_FALSE(Yarn_bgmLoaded());
    EXPECT_FALSE(Yarn_bgmPlaying());
    writeFile("junk.ogg", "no music in here");
    EXPECT_NE(failureText([] { Yarn_playBgm("junk.ogg", -1, 0); }), "(nothing raised)");
    EXPECT_FALSE(Yarn_bgmLoaded());
    Yarn_playBgm("tuk2.ogg", -1, 0);  // music can start again afterwards
    EXPECT_TRUE(Yarn_bgmPlaying());
}

// Files the mixer would take, but that would corrupt its memory or are no
// music of this game: each refused with one line naming it.
TEST_F(Music, HostileOrForeignFilesAreRefusedWithALineNamingThem)
{
    std::vector<float> nine(22050 / 10 * 9, 0.1f);
    writeOgg("nine.ogg", 9, 22050, nine);
    writeWav("tone.wav", 200);
    const std::pair<const char*, const char*> cases[] = {
        {"nine.ogg", "Yarn_playBgm: nine.ogg: at byte 0: 9 channels is outside 1 to 8"},
        {"tone.wav", "Yarn_playBgm: tone.wav: not an Ogg stream"},
        {"none.ogg", "Yarn_playBgm: Couldn't open none.ogg"},
    };
    for (const auto& [file, line] : cases) {
        EXPECT_EQ(failureText([file = file] { Yarn_playBgm(file, -1, 0); }), line);
        EXPECT_FALSE(Yarn_bgmLoaded());
    }
}

TEST_F(Music, SameFileDuringAFadeStartsAfresh)
{
    Yarn_playBgm("tuk1.ogg", -1, 0);
    Yarn_stopBgm(5000);
    ASSERT_TRUE(Yarn_bgmFadingOut());
    Yarn_playBgm("tuk1.ogg", -1, 0);
    EXPECT_FALSE(Yarn_bgmFadingOut());
    EXPECT_TRUE(Yarn_bgmPlaying());
}

TEST_F(Music, ShutdownReleasesTheStream)
{
    Yarn_playBgm("tuk1.ogg", -1, 0);
    Yarn_quit();
    EXPECT_FALSE(Yarn_bgmLoaded());
}

// --- What the mixer really plays, through SDL's disk audio driver ---------

// An Ogg Vorbis tune of 300 ms of loud square wave, then 1.2 s of silence,
// stereo 22050 Hz.
void writeToneThenSilence(const std::string& path)
{
    const int rate = 22050, tone = rate * 3 / 10, total = rate * 3 / 2;
    std::vector<float> data;
    for (int i = 0; i < total; ++i) {
        const float v = i < tone ? ((i / 20) % 2 ? 0.4f : -0.4f) : 0.0f;
        data.push_back(v);  // left
        data.push_back(v);  // right
    }
    writeOgg(path, 2, rate, data);
}

// The captured output as blocks of 512 frames: whether each one is loud.
std::vector<bool> loudBlocks(const std::string& raw)
{
    const std::string bytes = readFile(raw);
    std::vector<bool> blocks;
    const std::size_t blockBytes = 512 * 4;
    for (std::size_t at = 0; at + blockBytes <= bytes.size(); at += blockBytes) {
        int peak = 0;
        for (std::size_t i = at; i < at + blockBytes; i += 2) {
            const int v = std::int16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8));
            peak = std::max(peak, std::abs(v));
        }
        blocks.push_back(peak > 2000);
    }
    return blocks;
}

// Waits (up to 15 s of wall time) until the capture holds a loud stretch
// after block `from`, followed by at least `quiet` silent blocks; returns the
// block after that silence, or -1.
int waitForToneThenSilence(const std::string& raw, int from, int quiet)
{
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetTicks() - start < 15000) {
        const std::vector<bool> blocks = loudBlocks(raw);
        int lastLoud = -1;
        for (int i = from; i < int(blocks.size()); ++i)
            if (blocks[i])
                lastLoud = i;
        if (lastLoud >= 0 && int(blocks.size()) - 1 - lastLoud >= quiet)
            return int(blocks.size());
        SDL_Delay(20);
    }
    return -1;
}

TEST(MusicHeard, SameFileAgainRestartsFromTheBeginning)
{
    ScratchDir dir;
    checks::QuitMediaAtEnd quit;
    const std::string raw = dir.path() + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    writeToneThenSilence("tone.ogg");
    startYarn();
    // Played once: past its tone it stays silent unless started again.
    Yarn_playBgm("tone.ogg", 0, 0);
    const int afterFirst = waitForToneThenSilence(raw, 0, 15);
    ASSERT_GE(afterFirst, 0) << "the tone was never heard";
    Yarn_playBgm("tone.ogg", 0, 0);
    EXPECT_GE(waitForToneThenSilence(raw, afterFirst, 1), 0)
        << "the second start did not play the tone again";
}

}  // namespace
