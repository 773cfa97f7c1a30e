// Fuzzes the separate decode as the game runs it: any bytes as an effect
// (`RIFF...`) or as music (anything else) go through the game's checks, and
// whatever they let through is decoded in full by a helper process (this
// program started again in the helper's role, as the game starts itself).
// The helper may crash or be killed; the caller may not, and what it says
// must be one line within the helper's time limit.
#include "yarn/ogg_tail.h"
#include "yarn/sound_decode.h"
#include "yarn/vorbis_header.h"
#include "yarn/wav_header.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "helper_decode: %s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace yarn_detail;
    const ReadAt read = readFromMemory(data, size);
    const bool effect = size >= 4 && std::memcmp(data, "RIFF", 4) == 0;
    std::string refusal = effect ? checkWavHeader(read, size) : checkVorbisHeaders(read, size);
    if (refusal.empty() && !effect)
        refusal = checkOggTail(read, size);
    if (!refusal.empty())
        return 0;
    HelperLimits limits;
    limits.milliseconds = 2000;
    const auto start = std::chrono::steady_clock::now();
    const std::string failure = decodeAway(effect ? kDecodeEffectRole : kDecodeTuneRole, kRequestedMixer,
                                           std::string_view(reinterpret_cast<const char*>(data), size), limits);
    const auto took = std::chrono::steady_clock::now() - start;
    if (failure.find('\n') != std::string::npos)
        fail("a failure of more than one line", failure);
    if (took > std::chrono::milliseconds(limits.milliseconds + 1000))
        fail("the helper outlived its time", failure);
    return 0;
}
