// A look at the end of an Ogg music file before the mixer opens it. The
// decoder looks for the stream's last page backwards from the end of the
// file, and over a stretch without pages (a file padded with a long run of
// zeros) that search takes time that grows with the square of the stretch:
// minutes for a few megabytes, while the game stands still. Plain bytes in,
// no SDL.
#pragma once

#include "yarn/byte_source.h"

#include <cstdint>
#include <string>

namespace yarn_detail {

// The longest an Ogg page can be: a 27-byte header, 255 lacing values and
// 255 segments of 255 bytes. The last page of a whole stream starts within
// this many bytes of its end.
constexpr std::uint64_t kLongestOggPage = 27 + 255 + 255 * 255;

// Empty when the file is no Ogg stream (the mixer then tells what it is) or
// an Ogg page starts within kLongestOggPage bytes of its end; otherwise the
// reason.
std::string checkOggTail(const ReadAt& read, std::uint64_t fileLength);

}  // namespace yarn_detail
