// The separate decode: each sound decoded in full by a helper process (this
// test program started again in the helper's role), which may crash, run out
// of memory or run too long without taking the caller with it. The files are
// handed straight to the helper, past the header checks that would refuse
// most of them.
#include "tests/support/fixture.h"
#include "tests/support/hostile_ogg.h"
#include "yarn/sound_decode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace yarn_detail;

namespace {

std::string shortWav()
{
    testing_support::ScratchDir dir;
    testing_support::writeWav("x.wav", 60);
    std::ifstream in("x.wav", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DecodeHelper, EndsWithALineForEveryWayTheDecoderCanFail)
{
    // A crash is a signal on POSIX and an exception code on Windows.
#ifdef _WIN32
    const std::string killed = "the decoder crashed with exception 0x";
#else
    const std::string killed = "the decoder was killed by signal ";
#endif
    const std::string wav = shortWav();
    std::string cutWav = wav;
    cutWav.replace(20, 2, "\x55\x00", 2);  // a format tag the loader does not know
    struct Case {
        const char* name;
        const char* role;
        std::string bytes;
        std::uint32_t milliseconds;
        std::string failure;  // the start of decodeAway's line; empty when decoded
    };
    const Case cases[] = {
        {"a tune", kDecodeTuneRole, hostile_ogg::stream(2, 1, 500), 5000, ""},
        {"an effect", kDecodeEffectRole, wav, 5000, ""},
        // The decoder puts 8 bytes an entry on its stack: 8 MiB overflows it.
        {"a codebook of 2^20 entries", kDecodeTuneRole, hostile_ogg::hugeCodebooks(1u << 20, 1), 5000, killed},
        // Books of 2^22 entries each take 32 MiB of stack and some 100 MB.
        {"8 codebooks of 2^22 entries", kDecodeTuneRole, hostile_ogg::hugeCodebooks(1u << 22, 8), 5000, killed},
        {"a second link that disagrees with itself", kDecodeTuneRole, hostile_ogg::disagreeingSecondLink(), 5000,
         "the decoder refused it: not an Ogg Vorbis stream it can open"},
        {"an effect in a format the loader refuses", kDecodeEffectRole, cutWav, 5000, "the decoder refused it: "},
        {"no sound at all", kDecodeTuneRole, "", 5000, "the decoder refused it: "},
        // No decode of a tune of seconds ends within a millisecond.
        {"a tune past its time", kDecodeTuneRole, hostile_ogg::stream(2, 1, 10000), 1, "the decoder ran past 1 ms"},
        {"a role no helper has", "decode-nothing", wav, 5000, "the decoder exited with status 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelperLimits limits;
        limits.milliseconds = c.milliseconds;
        const std::string failure = decodeAway(c.role, kRequestedMixer, c.bytes, limits);
        if (c.failure.empty())
            EXPECT_EQ(failure, "");
        else
            EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
    }
}

// The program that links the sound loaders is its own helper, and what the
// helper writes is kept to the limit.
TEST(DecodeHelper, RunsAsAHelperOfThisProgramAndKeepsItsOutputToTheLimit)
{
    HelperLimits limits;
    limits.outputBytes = 8;
    const HelperRun run = runHelper(kDecodeTuneRole, "22050 32784 2\n", limits);
    EXPECT_FALSE(run.succeeded);
    EXPECT_EQ(run.failure, "exited with status " + std::to_string(kDecoderRefused));
    EXPECT_EQ(run.output, "not an O");
}

}  // namespace
