// Fuzzes the look at a BMP header before decoding: any bytes as the start of
// a file, of the input's own length. The check must never read past the
// bytes, and must let a picture through exactly when its size is within the
// limit and the file can hold its pixels.
#include "yarn/bmp_header.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char* why, const std::string& detail)
{
    std::fprintf(stderr, "fuzz_bmp_header: %s: %s\n", why, detail.c_str());
    std::abort();
}

// The game's limit for any picture (twice its largest sheet each way).
constexpr yarn_detail::PictureSize kLargestPicture{1024, 3840};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    using namespace yarn_detail;
    // A copy of exactly the input's length, so that a read past the end is
    // caught by the address checks.
    const std::vector<unsigned char> owned(bytes, bytes + size);
    const std::size_t headerBytes = size < kBmpHeaderBytes ? size : kBmpHeaderBytes;
    // The whole input as the file, and the same header on a file padded to 1 GB.
    for (const std::uint64_t length : {std::uint64_t(size), std::uint64_t(1) << 30}) {
        const std::string refusal = checkBmpHeader(owned.data(), headerBytes, length, kLargestPicture);
        if (refusal.find('\n') != std::string::npos)
            fail("the refusal is more than one line", refusal);
        const BmpHeader header = readBmpHeader(owned.data(), headerBytes);
        if (!header.known) {
            if (!refusal.empty())
                fail("a header that cannot be read was refused", refusal);
            continue;
        }
        const std::int64_t w = header.width < 0 ? -header.width : header.width;
        const std::int64_t h = header.height < 0 ? -header.height : header.height;
        const bool tooLarge = w > kLargestPicture.width || h > kLargestPicture.height;
        const bool tooShort = !tooLarge && bmpBytesNeeded(header) > length;
        if (refusal.empty() == (tooLarge || tooShort))
            fail(refusal.empty() ? "a picture beyond the limits was let through" : "a picture within the limits was refused",
                 refusal);
        if (!tooLarge && header.width > 0 && header.height != 0 && header.bitsPerPixel > 0 &&
            header.compression != 1 && header.compression != 2 &&
            bmpBytesNeeded(header) < header.pixelOffset + std::uint64_t(h) * ((std::uint64_t(w) * header.bitsPerPixel + 7) / 8))
            fail("fewer bytes needed than the rows hold", std::to_string(bmpBytesNeeded(header)));
    }
    return 0;
}
