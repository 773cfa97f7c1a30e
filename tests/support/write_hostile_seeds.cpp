// Writes the hand-made sound files of hostile_ogg.h (and two plain ones) as
// seeds of the sound fuzz targets, into fuzz/corpus/<target>/ under the
// folder given: the committed seeds are this program's output
// (tests/sound: sound.fuzz_seeds compares them).
//   write-hostile-seeds FOLDER
#include "tests/support/fixture.h"
#include "tests/support/hostile_ogg.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string fixtureFile(void (*write)(const std::string&, int), int milliseconds)
{
    testing_support::ScratchDir dir;
    write("x", milliseconds);
    std::ifstream in("x", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-hostile-seeds FOLDER\n");
        return 2;
    }
    const fs::path top = fs::absolute(argv[1]);
    // A stream start for each of 64 streams, none with more: small enough for
    // a seed, the same shape as the 32 MiB file.
    const std::vector<std::pair<std::string, std::string>> hostile = {
        {"continued_flag.ogg", hostile_ogg::continuedFlag()},
        {"huge_codebook.ogg", hostile_ogg::hugeCodebooks(1u << 20, 1)},
        {"start_pages.ogg", hostile_ogg::startPages(64 * 58)},
        {"disagreeing_link.ogg", hostile_ogg::disagreeingSecondLink()},
    };
    const std::vector<std::pair<std::string, std::string>> plain = {
        {"short.ogg", fixtureFile(testing_support::writeOgg, 200)},
        {"short.wav", fixtureFile(testing_support::writeWav, 60)},
    };
    for (const char* target : {"vorbis_header", "sound_decode", "helper_decode"}) {
        const fs::path folder = top / "fuzz" / "corpus" / target;
        fs::create_directories(folder);
        for (const auto& [name, bytes] : hostile)
            testing_support::writeFile((folder / name).string(), bytes);
        if (std::string(target) == "helper_decode")
            for (const auto& [name, bytes] : plain)
                testing_support::writeFile((folder / name).string(), bytes);
    }
    return 0;
}
