/*
 * Reads the size fields at the start of a BMP file and checks them against a largest size and the
 * file's real length. checkBmpHeader parses the header, compares the dimensions, then asks
 * bmpBytesNeeded how long the file has to be. An empty result means no objection, which is also
 * the answer for a header that isn't recognised.
 */
#include "yarn/bmp_header.h"

namespace yarn_detail {

namespace {

// Picture header sizes: the old 12-byte core header has 16-bit sizes; every
// later one (16 bytes and up) has signed 32-bit sizes.
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kLongHeaderMinSize = 16;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;

// Built byte by byte, so the result doesn't depend on the host's byte order or on alignment.
std::uint32_t le16(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t le32(const unsigned char* p)
{
    return le16(p) | le16(p + 2) << 16;
}

// Takes 64 bits so that the lowest 32-bit value, -2147483648, can be negated.
std::int64_t magnitude(std::int64_t value)
{
    return value < 0 ? -value : value;
}

}  // namespace

BmpHeader readBmpHeader(const unsigned char* bytes, std::size_t size)
{
    BmpHeader header;
    // The core header's last field ends at byte 25, hence 26.
    if (size < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return header;
    header.pixelOffset = le32(bytes + 10);
    const std::uint32_t headerSize = le32(bytes + 14);
    if (headerSize == kCoreHeaderSize) {
        header.width = le16(bytes + 18);
        header.height = le16(bytes + 20);
        header.bitsPerPixel = int(le16(bytes + 24));
        header.known = true;
    } else if (headerSize >= kLongHeaderMinSize && size >= kBmpHeaderBytes) {
        header.width = std::int32_t(le32(bytes + 18));
        header.height = std::int32_t(le32(bytes + 22));
        header.bitsPerPixel = int(le16(bytes + 28));
        // A 16-byte header starting at byte 14 ends at byte 30, where this field would begin; 20
        // bytes are needed to include it.
        header.compression = headerSize >= 20 ? le32(bytes + 30) : 0;
        header.known = true;
    }
    return header;
}

std::uint64_t bmpBytesNeeded(const BmpHeader& header)
{
    // Run-length coded rows have no fixed length, so no size can be derived; 0 passes the caller's
    // length test.
    if (!header.known || header.width <= 0 || header.height == 0 || header.bitsPerPixel <= 0 ||
        header.compression == kCompressionRle8 || header.compression == kCompressionRle4)
        return 0;
    // Rows are padded to whole 4-byte units: 10 pixels at 24 bits are 240 bits, rounded up to 8
    // units or 32 bytes.
    const std::uint64_t rowBytes = (std::uint64_t(header.width) * header.bitsPerPixel + 31) / 32 * 4;
    // A negative height means rows stored top-down, so only its magnitude counts.
    return header.pixelOffset + rowBytes * std::uint64_t(magnitude(header.height));
}

std::string checkBmpHeader(const unsigned char* bytes, std::size_t size, std::uint64_t fileLength,
                           PictureSize largest)
{
    const BmpHeader header = readBmpHeader(bytes, size);
    if (!header.known)
        return "";
    if (magnitude(header.width) > largest.width || magnitude(header.height) > largest.height)
        return std::to_string(header.width) + " x " + std::to_string(header.height) +
               " is larger than " + std::to_string(largest.width) + " x " +
               std::to_string(largest.height);
    const std::uint64_t needed = bmpBytesNeeded(header);
    if (needed > fileLength)
        return std::to_string(header.width) + " x " + std::to_string(header.height) + " at " +
               std::to_string(header.bitsPerPixel) + " bits needs " + std::to_string(needed) +
               " bytes, the file has " + std::to_string(fileLength);
    return "";
}

}  // namespace yarn_detail
