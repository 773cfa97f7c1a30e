// Ogg Vorbis files made by hand as an attacker would make them, each from a
// real stream of the encoder's: for the header checks' tables, the decoding
// helper's tests and the fuzz targets' seeds. Bytes in memory, nothing
// written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostile_ogg {

// A short real Vorbis stream (a tone of `milliseconds`), its pages' serial
// number set to serial.
std::string stream(int channels, std::uint32_t serial, int milliseconds = 50);

// The stream's pages split at page boundaries: the first page (the
// identification header), the pages up to the end of the setup header, and
// the audio pages.
struct Pages {
    std::string first, headers, audio;
};
Pages split(const std::string& stream);

// Packets laid into pages of one stream as the encoder lays them (a packet
// longer than a page goes on with the continued flag), checksums right.
std::string pagesOf(const std::vector<std::string>& packets, std::uint32_t serial, std::uint32_t firstSequence,
                    bool beginsStream);

// Makes the checksum of the page at offset right again.
void fixChecksum(std::string& bytes, std::size_t offset);

// The stream with its first codebook broken (its lengths make no whole
// prefix code) and, in front of the second page's segments, a 27-byte packet
// with the page marked as continuing one: the decoder drops that packet, so
// the broken setup header is the one it reads.
std::string continuedFlag();

// A stream whose comment header is 1.1 MiB: its setup header ends beyond
// the first MiB.
std::string farSetupHeader();

// A stream whose setup header holds `books` ordered codebooks of `entries`
// entries each (13 bytes a book, whatever its size).
std::string hugeCodebooks(std::uint32_t entries, int books);

// Pages of 58 bytes, each beginning a Vorbis stream of its own (a
// passable identification header and nothing more), up to `bytes`.
std::string startPages(std::size_t bytes);

// Links of one short real stream, each with a serial of its own, chained up
// to `bytes`.
std::string chain(std::size_t bytes);

// A mono stream chained to a second link whose identification header says
// one channel where its setup and audio are for two.
std::string disagreeingSecondLink();

}  // namespace hostile_ogg
