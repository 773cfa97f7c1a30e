// A look at a BMP file's header before the picture is decoded, so that a
// header that lies about the picture's size is refused before any memory is
// taken for it. Plain bytes in, no SDL.
#pragma once

#include "yarn/picture_limits.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace yarn_detail {

// Bytes of a file's start that checkBmpHeader reads: the file header and the
// fields of the picture header up to the compression.
constexpr std::size_t kBmpHeaderBytes = 34;

// What the header says; known is false when the bytes are too few or of no
// header kind this check reads (the decoder then gives its own reason).
struct BmpHeader {
    bool known = false;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative for a picture stored top down
    int bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t pixelOffset = 0;
};

BmpHeader readBmpHeader(const unsigned char* bytes, std::size_t size);

// The number of bytes a file needs to hold the header's pixels: the offset of
// the pixels and every row padded to 4 bytes. 0 when it cannot be told
// (compressed pixels, or sizes the decoder refuses by itself).
std::uint64_t bmpBytesNeeded(const BmpHeader& header);

// Empty when the picture may be decoded; otherwise the reason, for example
// "65535 x 65535 is larger than 1024 x 3840" or "96 x 32 at 32 bits needs
// 12354 bytes, the file has 6177". fileLength is the whole file's length.
std::string checkBmpHeader(const unsigned char* bytes, std::size_t size, std::uint64_t fileLength,
                           PictureSize largest);

}  // namespace yarn_detail
