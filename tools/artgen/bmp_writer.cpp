/*
 * Turns a picture into the bytes of a BMP file and puts them on disk. bmpBytes appends the
 * headers, the colour masks and the pixels to one string in file order, so moving a line there
 * shifts each field after it. writeBmp has the whole string ready before it opens the file.
 */
#include "tools/artgen/bmp_writer.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace artgen {

namespace {

void put16(std::string& s, unsigned v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Low half first, as BMP numbers are little-endian on any host: 0x11223344 becomes 44 33 22 11.
void put32(std::string& s, std::uint32_t v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kMaskSize = 12;  // red, green and blue masks
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dpi
constexpr std::uint32_t kBitFields = 3;

}  // namespace

std::string bmpBytes(const Picture& picture)
{
    const std::uint32_t stride = static_cast<std::uint32_t>(picture.w) * 4;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(picture.h);
    // The masks lie between the info header and the pixels, so they count here: 14 + 40 + 12 = 66.
    // A 2 x 1 picture has a stride of 8 and makes a file of 74 bytes. At four bytes a pixel no row
    // needs padding.
    const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize + kMaskSize;
    std::string s = "BM";
    put32(s, offset + imageSize);
    put32(s, 0);
    put32(s, offset);
    put32(s, kInfoHeaderSize);
    put32(s, static_cast<std::uint32_t>(picture.w));
    put32(s, static_cast<std::uint32_t>(picture.h));
    put16(s, 1);   // planes
    put16(s, 32);  // bits per pixel
    put32(s, kBitFields);
    put32(s, imageSize);
    put32(s, kPixelsPerMetre);
    put32(s, kPixelsPerMetre);
    put32(s, 0);
    put32(s, 0);
    put32(s, 0x00FF0000);  // red
    put32(s, 0x0000FF00);  // green
    put32(s, 0x000000FF);  // blue
    // A positive height in the header means that the bottom row comes first. Colour 0x112233 is
    // stored as 33 22 11 00, which is what the masks describe.
    for (int y = picture.h - 1; y >= 0; --y) {
        for (int x = 0; x < picture.w; ++x) {
            const Rgb c = picture.at(x, y);
            s.push_back(static_cast<char>(c & 0xFF));
            s.push_back(static_cast<char>((c >> 8) & 0xFF));
            s.push_back(static_cast<char>((c >> 16) & 0xFF));
            s.push_back('\0');
        }
    }
    return s;
}

void writeBmp(const std::string& path, const Picture& picture)
{
    const std::filesystem::path p(path);
    std::error_code ec;
    // A failure to make the folders stays in ec; if the folder is then missing, the stream does
    // not open and the check below reports it.
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path(), ec);
    const std::string bytes = bmpBytes(picture);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace artgen
