/*
 * Checks the first four bytes, then searches at most the last kLongestOggPage bytes for the same
 * capture pattern.
 */
#include "yarn/ogg_tail.h"

#include <cstring>
#include <vector>

namespace yarn_detail {

namespace {

constexpr unsigned char kCapture[] = {'O', 'g', 'g', 'S'};

}  // namespace

std::string checkOggTail(const ReadAt& read, std::uint64_t fileLength)
{
    unsigned char start[sizeof kCapture];
    if (read(0, start, sizeof start) != sizeof start || std::memcmp(start, kCapture, sizeof kCapture) != 0)
        return "";
    const std::uint64_t tailLength = fileLength < kLongestOggPage ? fileLength : kLongestOggPage;
    std::vector<unsigned char> tail(tailLength);
    const std::size_t got = read(fileLength - tailLength, tail.data(), tail.size());
    // Adding to i instead of subtracting from the unsigned got keeps short reads in bounds: with
    // got 3, 0 + 4 <= 3 fails at once.
    for (std::size_t i = 0; i + sizeof kCapture <= got; ++i) {
        if (std::memcmp(tail.data() + i, kCapture, sizeof kCapture) == 0)
            return "";
    }
    return "no Ogg page in its last " + std::to_string(kLongestOggPage) + " bytes";
}

}  // namespace yarn_detail
