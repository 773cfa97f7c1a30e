// Exact comparison of two BMP frames, pixel by pixel on their RGB values.
#pragma once

#include <string>

namespace replay_test {

struct ImageComparison {
    bool same = false;
    std::string message;  // what differs, with the first differing pixel
};

// Loads both files with SDL_LoadBMP and compares their sizes and the RGB of
// every pixel. When they differ and diffFile is not empty, writes there an
// image of the expected frame, faded, with every differing pixel in red.
ImageComparison compareFrames(const std::string& actualFile, const std::string& expectedFile,
                              const std::string& diffFile);

// One pixel of a BMP file as 0xRRGGBB; -1 when it cannot be read.
long readPixel(const std::string& file, int x, int y);
// A colour as the messages write it ("FFFFFF").
std::string hexColour(unsigned rgb);
// Rewrites one pixel of a BMP file (as 0xRRGGBB); false when it cannot.
bool setPixel(const std::string& file, int x, int y, unsigned rgb);

}  // namespace replay_test
