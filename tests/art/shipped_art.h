// Helpers of the art tests: the shipped resource/ folder seen from a scratch
// working folder, and what a picture region looks like once drawn.
#pragma once

#include "tests/support/fixture.h"

#include <cstdint>
#include <string>

namespace art_test {

// The source tree's resource/ folder.
std::string shippedResources();

// Links resource/ of the working folder to the shipped one.
void linkShippedResources();

// Opacity of each pixel of a sheet region as the game draws it: the region
// is drawn at window (0, 0) over two different fills and read back; a pixel
// that shows the fill both times is transparent.
class DrawnRegion {
public:
    DrawnRegion(const std::string& key, int sx, int sy, int w, int h);
    bool opaque(int x, int y) const;
    int opaqueCount() const;
    // The colour drawn at (x, y) over a white window, as 0xRRGGBB.
    std::uint32_t overWhite(int x, int y) const;
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_, h_;
    std::string overDark_, overLight_;  // 4 bytes per pixel
    std::uint32_t at(const std::string& pixels, int x, int y) const;
};

// Width and height from a BMP file's header; false when it cannot be read.
bool bmpHeaderSize(const std::string& path, int& width, int& height, int& bitsPerPixel,
                   int& compression);

}  // namespace art_test
