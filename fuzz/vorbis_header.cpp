// Fuzzes the look at Vorbis identification headers before the mixer opens a
// music file: any bytes as the whole file. The check must never read outside
// the file nor refuse with more than one line, and a file it lets through must
// be an Ogg stream whose first page begins a Vorbis stream with a header in
// range.
#include "yarn/sound_limits.h"
#include "yarn/vorbis_header.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* why, const std::string& detail)
{
    std::fprintf(stderr, "fuzz_vorbis_header: %s: %s\n", why, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    using namespace yarn_detail;
    // A copy of exactly the input, so that a read past it is caught.
    const std::vector<unsigned char> file(bytes, bytes + size);
    const ReadAt read = readFromMemory(file.data(), file.size());
    const std::string refusal = checkVorbisHeaders(read, size);
    if (refusal.find('\n') != std::string::npos)
        fail("the refusal is more than one line", refusal);
    if (!refusal.empty())
        return 0;

    // Let through: the first page begins a stream and carries a sane header.
    if (size < 27 || std::memcmp(file.data(), "OggS", 4) != 0 || (file[5] & 2) == 0)
        fail("a file without a first page that begins a stream was let through", std::to_string(size));
    const std::size_t body = 27 + std::size_t(file[26]);
    VorbisIdentification header;
    if (body > size || !readVorbisIdentification(file.data() + body, size - body, header))
        fail("a first page without an identification header was let through", std::to_string(size));
    if (header.channels < 1 || header.channels > kMostChannels || header.rate < kLowestSampleRate ||
        header.rate > kHighestSampleRate || header.shortBlockBits < 6 || header.longBlockBits > 13 ||
        header.shortBlockBits > header.longBlockBits || !header.framing || header.version != 0)
        fail("an insane header was let through",
             std::to_string(header.channels) + " channels, " + std::to_string(header.rate) + " Hz");
    return 0;
}
