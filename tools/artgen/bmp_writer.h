// The one place where pictures become files: uncompressed BMPs of 32 bits per
// pixel with explicit colour masks and no alpha (BITMAPINFOHEADER with
// BI_BITFIELDS, rows bottom-up). That is the window's own pixel format, so the
// game's blits copy pixels without converting them: about three times faster
// than from 24-bit pictures. (A 32-bit BI_RGB file would be read with an alpha
// channel and blended, which is slower still.)
#pragma once

#include "tools/artgen/picture.h"

#include <string>

namespace artgen {

// The file's bytes for a picture.
std::string bmpBytes(const Picture& picture);
// Writes the picture, making its folders; raises a one-line failure.
void writeBmp(const std::string& path, const Picture& picture);

}  // namespace artgen
