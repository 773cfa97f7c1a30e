// Fuzzes the look at the end of an Ogg stream: any bytes as a file, with a
// run of zeros put in its middle, 512 bytes for each unit of the first byte
// (up to 130 KB), so that files reach past the longest page. The check must never
// read outside the file and must refuse exactly an Ogg stream with no page
// starting within the longest page of its end.
#include "yarn/ogg_tail.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    using namespace yarn_detail;
    const std::size_t pad = size > 0 ? std::size_t(bytes[0]) * 512 : 0;
    std::vector<unsigned char> file(bytes, bytes + size / 2);
    file.insert(file.end(), pad, 0);
    file.insert(file.end(), bytes + size / 2, bytes + size);
    const yarn_detail::ReadAt read = yarn_detail::readFromMemory(file.data(), file.size());
    const std::string refusal = checkOggTail(read, file.size());

    const std::string text(file.begin(), file.end());
    size = text.size();
    const bool ogg = text.rfind("OggS", 0) == 0;
    const std::size_t tail = size < kLongestOggPage ? 0 : size - std::size_t(kLongestOggPage);
    const bool pageNearEnd = text.find("OggS", tail) != std::string::npos;
    if (refusal.empty() != (!ogg || pageNearEnd)) {
        std::fprintf(stderr, "fuzz_ogg_tail: %s (%zu bytes)\n",
                     refusal.empty() ? "a stream without a page near its end was let through"
                                     : "a stream with a page near its end was refused",
                     size);
        std::abort();
    }
    return 0;
}
