/*
 * Draws a sheet region over a dark and a white fill, copies both results out of the window, and
 * tells from the pair which pixels the drawing left out. Both captures are taken in the
 * constructor, so later queries read only the stored bytes. Yarn must be running with the sheet
 * loaded by then, and each capture paints over the window.
 */
#include "tests/art/shipped_art.h"

#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace art_test {

namespace {
constexpr std::uint32_t kDarkFill = 0x010203;
constexpr std::uint32_t kLightFill = 0xFFFFFF;  // the window's own background

std::string capture(const std::string& key, int sx, int sy, int w, int h, std::uint32_t fill)
{
    Yarn_fillRect(0, 0, 0, 0, int(fill >> 16), int((fill >> 8) & 0xFF), int(fill & 0xFF));
    Yarn_draw(key, 0, 0, sx, sy, w, h);
    std::string pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A negative reading is no colour and is taken as a point outside the window.
            const std::int64_t p = Yarn_readPixel(x, y);
            if (p < 0)
                throw std::runtime_error("region larger than the window");
            // Lowest byte first, the order at() expects: 0x010203 is stored as 03 02 01 00.
            for (int b = 0; b < 4; ++b)
                pixels.push_back(char((p >> (8 * b)) & 0xFF));
        }
    return pixels;
}
}  // namespace

std::string shippedResources()
{
    return std::string(QUORVIX_SOURCE_DIR) + "/resource";
}

void linkShippedResources()
{
    std::filesystem::create_directory_symlink(shippedResources(), "resource");
}

DrawnRegion::DrawnRegion(const std::string& key, int sx, int sy, int w, int h)
    : w_(w), h_(h), overDark_(capture(key, sx, sy, w, h, kDarkFill)),
      overLight_(capture(key, sx, sy, w, h, kLightFill))
{
}

std::uint32_t DrawnRegion::at(const std::string& pixels, int x, int y) const
{
    const std::size_t i = 4 * std::size_t(y * w_ + x);
    std::uint32_t v = 0;
    // The cast to uint8_t matters where char is signed: a stored 0xFF would otherwise widen to
    // 0xFFFFFFFF and spoil the higher bytes.
    for (int b = 0; b < 4; ++b)
        v |= std::uint32_t(std::uint8_t(pixels[i + b])) << (8 * b);
    return v;
}

bool DrawnRegion::opaque(int x, int y) const
{
    // One fill alone could mislead: a white pixel of the picture matches the light fill, but still
    // reads white over the dark one, so it counts as opaque.
    return !(at(overDark_, x, y) == kDarkFill && at(overLight_, x, y) == kLightFill);
}

int DrawnRegion::opaqueCount() const
{
    int n = 0;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            n += opaque(x, y);
    return n;
}

std::uint32_t DrawnRegion::overWhite(int x, int y) const
{
    return at(overLight_, x, y);
}

bool bmpHeaderSize(const std::string& path, int& width, int& height, int& bitsPerPixel,
                   int& compression)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char h[54];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[0] != 'B' || h[1] != 'M')
        return false;
    // BMP numbers are little-endian: F0 01 00 00 gives 0x1F0, or 496.
    auto u32 = [&](int o) { return int(h[o] | h[o + 1] << 8 | h[o + 2] << 16 | h[o + 3] << 24); };
    width = u32(18);
    height = u32(22);
    bitsPerPixel = h[28] | h[29] << 8;
    compression = u32(30);
    // Only the 40-byte BITMAPINFOHEADER is accepted. The outputs are already filled in by then,
    // even when this returns false.
    return u32(14) == 40;
}

}  // namespace art_test
