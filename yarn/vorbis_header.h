// A look at every Vorbis identification header of an Ogg music file before the
// mixer opens it. The mixer sizes its buffers from the header of the stream it
// is playing, and a chained file can start a new stream, with a header of its
// own, anywhere in the file: so every page that begins a stream is read, not
// only the first. Plain bytes in, no SDL.
#pragma once

#include "yarn/byte_source.h"

#include <cstdint>
#include <string>

namespace yarn_detail {

// The longest music file the game plays: half an hour at a high bit rate, and
// a bound on the time the look at its pages takes.
constexpr std::uint64_t kLongestMusicBytes = 32u << 20;

// What one identification header says.
struct VorbisIdentification {
    std::uint32_t version = 0;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    int shortBlockBits = 0;  // block sizes as powers of two
    int longBlockBits = 0;
    bool framing = false;
};

// The Ogg page checksum (polynomial 0x04C11DB7, no reflection, initial 0) of
// a page of `size` bytes, its own checksum field (bytes 22 to 25) read as
// zeros: the decoder skips a page whose field holds anything else.
std::uint32_t oggPageChecksum(const unsigned char* page, std::size_t size);

// Reads the 30 bytes of an identification packet ("\x01vorbis" and its fields);
// false when they are no such packet.
bool readVorbisIdentification(const unsigned char* packet, std::size_t size, VorbisIdentification& header);

// Empty when the header may be played: version 0, 1 to 8 channels, a rate of
// 4000 to 192000 Hz, block sizes powers of two from 64 to 8192 samples with
// the short one no longer than the long one, and the framing bit set.
// Otherwise the reason.
std::string checkVorbisIdentification(const VorbisIdentification& header);

// Empty when the file may go to the decoder: an Ogg stream no longer than
// kLongestMusicBytes whose first page begins a Vorbis stream, and in which
// every page that begins a stream (and whose checksum is right, as the
// decoder demands) carries a header that checkVorbisIdentification passes.
// Otherwise the reason, for example "not an Ogg stream" or "at byte 0: 9
// channels is outside 1 to 8".
std::string checkVorbisHeaders(const ReadAt& read, std::uint64_t fileLength);

}  // namespace yarn_detail
