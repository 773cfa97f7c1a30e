// Fuzzes the look at a WAV header before the mixer loads it: any bytes as the
// whole file. The check must never read outside the file, and every sound it
// lets through must be a RIFF WAVE file with a sane rate, channel count and
// sample size (stored in blocks of one frame) in the first format chunk the
// mixer would find, and a first data chunk after it that fits in the file and
// the longest effect.
#include "yarn/wav_header.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* why, const std::string& detail)
{
    std::fprintf(stderr, "fuzz_wav_header: %s: %s\n", why, detail.c_str());
    std::abort();
}

std::uint32_t le(const unsigned char* p, int n)
{
    std::uint32_t value = 0;
    for (int i = n - 1; i >= 0; --i)
        value = value << 8 | p[i];
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    using namespace yarn_detail;
    const std::vector<unsigned char> file(bytes, bytes + size);
    const ReadAt read = readFromMemory(file.data(), file.size());
    const std::string refusal = checkWavHeader(read, size);
    if (refusal.find('\n') != std::string::npos)
        fail("the refusal is more than one line", refusal);
    if (!refusal.empty())
        return 0;

    // Let through: then the first format chunk, if any, is sane, and so is
    // the data chunk after it.
    if (size < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        fail("no RIFF WAVE file was let through", std::to_string(size));
    std::uint64_t offset = 12;
    bool formatSeen = false;
    while (offset + 8 <= size) {
        const std::uint32_t length = le(file.data() + offset + 4, 4);
        if (formatSeen && std::memcmp(file.data() + offset, "data", 4) == 0) {
            if (length > size - offset - 8 || length > kLongestEffectBytes)
                fail("a data chunk beyond the file or the longest effect was let through", std::to_string(length));
            return 0;
        }
        if (!formatSeen && std::memcmp(file.data() + offset, "fmt ", 4) == 0) {
            if (length < 16 || offset + 24 > size)
                return 0;
            const unsigned char* format = file.data() + offset + 8;
            const std::uint32_t channels = le(format + 2, 2);
            const std::uint32_t rate = le(format + 4, 4);
            const std::uint32_t bits = le(format + 14, 2);
            const std::uint32_t tag = le(format, 2), blockAlign = le(format + 12, 2);
            const bool plain = tag == 1 || tag == 3 || tag == 6 || tag == 7 || tag == 0xFFFE;
            if (plain && blockAlign != channels * ((bits + 7) / 8))
                fail("a block smaller or larger than a frame was let through", std::to_string(blockAlign));
            if (rate < kLowestSampleRate || rate > kHighestSampleRate || channels < 1 || channels > kMostChannels ||
                (bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
                fail("an insane format was let through", std::to_string(rate) + " Hz, " + std::to_string(channels) +
                                                             " channels, " + std::to_string(bits) + " bits");
            formatSeen = true;
        }
        offset += 8 + std::uint64_t(length) + (length & 1);
    }
    return 0;
}
