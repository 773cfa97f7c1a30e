// The committed effects and music as the game meets them: each effect loads
// into the media layer and each music file plays through SDL_mixer, and the
// files themselves have the format, length, level and seam the mixer and the
// player's ears need.
#include "dir_ovir/flow/resources.h"
#include "tests/sound/sound_reading.h"
#include "tests/support/fixture.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

using namespace sound_reading;
using testing_support::ScratchDir;
using testing_support::startYarn;

namespace {

constexpr int kDeviceRate = 22050;

struct EffectCase {
    std::string key;
    double minSeconds;
    double maxSeconds;
    int pitchMotion;  // +1 rises, -1 falls, 0 either
};

// What is known of some effects; any other effect of the game's list is
// held to the rules for all of them.
const EffectCase kKnownEffects[] = {
    {"jump", 0.08, 0.4, +1},  {"itemget2", 0.15, 0.6, 0}, {"itemget", 0.7, 1.5, 0},
    {"damage", 0.15, 0.6, -1}, {"heal", 0.2, 1.0, 0},
};
constexpr double kShortestEffect = 0.05;
constexpr double kLongestEffect = 1.5;

// Every effect of the game's list with its file, and what is known of it.
struct Effect {
    EffectCase expect;
    std::string file;
};
std::vector<Effect> effects()
{
    std::vector<Effect> out;
    for (const Resource& r : kResources) {
        if (r.kind != ResourceKind::Effect)
            continue;
        EffectCase expect{r.key, kShortestEffect, kLongestEffect, 0};
        for (const EffectCase& known : kKnownEffects) {
            if (known.key == r.key)
                expect = known;
        }
        out.push_back({expect, committedFile(r.file)});
    }
    return out;
}

std::vector<std::string> musicFiles()
{
    std::vector<std::string> out;
    for (const Resource& r : kResources) {
        if (r.kind == ResourceKind::Music)
            out.push_back(r.file);
    }
    return out;
}

// Zero crossings per sample over a stretch: a rough reading of pitch.
double crossingRate(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to)
{
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        crossings += (s[i - 1] < 0) != (s[i] < 0);
    return double(crossings) / double(to - from);
}

// The 99.9th percentile of the sample-to-sample step over a track.
int normalStepLimit(const std::vector<std::int16_t>& s)
{
    std::vector<int> steps;
    steps.reserve(s.size());
    for (std::size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::abs(int(s[i]) - int(s[i - 1])));
    const std::size_t at = steps.size() * 999 / 1000;
    std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(at), steps.end());
    return steps[at];
}

// The largest sample-to-sample step within `width` samples of either end.
int largestStepAroundSeam(const std::vector<std::int16_t>& s, std::size_t width)
{
    int largest = 0;
    for (std::size_t i = 1; i <= width; ++i) {
        largest = std::max(largest, std::abs(int(s[i]) - int(s[i - 1])));
        largest = std::max(largest, std::abs(int(s[s.size() - i]) - int(s[s.size() - i - 1])));
    }
    return largest;
}

// RMS level in dBFS of samples [from, to).
double rmsDb(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(s[i]) * double(s[i]);
    return 10.0 * std::log10(std::max(sum / double(to - from), 1.0) / (32768.0 * 32768.0));
}

}  // namespace

TEST(SoundEffects, LoadIntoTheMediaLayerAndPlay)
{
    ScratchDir dir;
    startYarn();
    for (const Effect& effect : effects()) {
        Yarn_loadWAV(effect.expect.key, effect.file);
        EXPECT_TRUE(Yarn_hasSound(effect.expect.key)) << effect.expect.key;
        Yarn_playWAV(effect.expect.key, 0);
    }
    Yarn_quit();
}

TEST(SoundEffects, AreShortCleanAndLeaveHeadroom)
{
    for (const Effect& listed : effects()) {
        const EffectCase& effect = listed.expect;
        SCOPED_TRACE(effect.key);
        const Pcm wav = readWav(listed.file);
        ASSERT_EQ(wav.error, "");
        // The device's own format, so the mixer plays it without conversion.
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_EQ(wav.rate, kDeviceRate);
        for (const std::vector<std::int16_t>& channel : wav.samples) {
            const double seconds = double(channel.size()) / kDeviceRate;
            EXPECT_GE(seconds, effect.minSeconds);
            EXPECT_LE(seconds, effect.maxSeconds);
            // Room for several at once over the music, but clearly heard.
            EXPECT_LT(peakDb(channel), -4.0);
            EXPECT_GT(peakDb(channel), -9.0);
            // Starting or stopping away from zero is a click.
            EXPECT_LT(std::abs(int(channel.front())), 100);
            EXPECT_LT(std::abs(int(channel.back())), 100);
            if (effect.pitchMotion != 0) {
                const std::size_t n = channel.size();
                const double first = crossingRate(channel, 0, n / 3);
                const double last = crossingRate(channel, n / 3, 2 * n / 3);
                EXPECT_GT(effect.pitchMotion * (last - first), 0.0)
                    << "crossing rate " << first << " then " << last;
            }
        }
    }
}

TEST(SoundEffects, KeyItemFanfareOutlastsOrdinaryItem)
{
    const Pcm key = readWav(committedFile(resourceFile("itemget")));
    const Pcm ordinary = readWav(committedFile(resourceFile("itemget2")));
    ASSERT_EQ(key.error + ordinary.error, "");
    EXPECT_GT(key.samples[0].size(), 2 * ordinary.samples[0].size());
}

TEST(Music, PlaysThroughTheMixer)
{
    ScratchDir dir;
    startYarn();
    for (const std::string& name : musicFiles()) {
        Yarn_playBgm(committedFile(name), -1, 0);
        EXPECT_TRUE(Yarn_bgmLoaded()) << name;
        EXPECT_TRUE(Yarn_bgmPlaying()) << name;
    }
    Yarn_stopBgm(0);
    EXPECT_FALSE(Yarn_bgmPlaying());
    Yarn_quit();
}

class MusicTrack : public ::testing::TestWithParam<std::string> {};

TEST_P(MusicTrack, IsLongQuieterThanEffectsAndLoopsCleanly)
{
    const Pcm music = decodeOgg(committedFile(GetParam()));
    ASSERT_EQ(music.error, "");
    EXPECT_EQ(music.rate, kDeviceRate);
    ASSERT_GE(music.channels, 1);
    for (const std::vector<std::int16_t>& channel : music.samples) {
        EXPECT_GE(double(channel.size()) / kDeviceRate, 45.0);
        // A few dB under the effects' -6 dBFS.
        EXPECT_LT(peakDb(channel), -8.0);
        EXPECT_GT(peakDb(channel), -16.0);
        // Looping jumps from the last sample to the first: that step must be
        // no larger than the music's own ordinary motion.
        const int seam = std::abs(int(channel.front()) - int(channel.back()));
        EXPECT_LE(seam, normalStepLimit(channel))
            << "first " << channel.front() << ", last " << channel.back();
        // A click stands out from the motion right around it too.
        EXPECT_LE(seam, largestStepAroundSeam(channel, kDeviceRate / 200))
            << "first " << channel.front() << ", last " << channel.back();
        // Nor may the level drop or leap there: the end fades out or the
        // start comes in late, and the loop is heard as a gap.
        // SDL_mixer follows a stream that runs out exactly at the end of one
        // of its audio buffers (1024 frames here) with a whole buffer of
        // silence before looping. Loop k ends after k lengths, so a length
        // with few factors of two keeps that gap hours away.
        const std::size_t loopsToGap = 1024 / std::gcd(channel.size(), std::size_t(1024));
        EXPECT_GE(loopsToGap, 256u) << channel.size() << " frames";
        const std::size_t edge = kDeviceRate / 5;
        const double end = rmsDb(channel, channel.size() - edge, channel.size());
        const double start = rmsDb(channel, 0, edge);
        EXPECT_NEAR(end, start, 6.0) << "dBFS over the last and first 0.2 s";
    }
}

// Named after the file: resource/sound/tuk1.ogg is tuk1.
INSTANTIATE_TEST_SUITE_P(Committed, MusicTrack, ::testing::ValuesIn(musicFiles()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             const std::size_t slash = param.param.rfind('/') + 1;
                             return param.param.substr(slash, param.param.rfind('.') - slash);
                         });
