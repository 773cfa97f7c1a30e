// How the header checks read a file: a few bytes at a time, wherever they
// need them, from a file descriptor in the game or from memory in a fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

namespace yarn_detail {

// Reads up to size bytes at offset into buffer; returns how many it read
// (fewer only at the end of the file or on an error).
using ReadAt = std::function<std::size_t(std::uint64_t offset, unsigned char* buffer, std::size_t size)>;

// A ReadAt over bytes held in memory, which must outlive it; reads end at
// their end, so a check that reads past a file reads short, as from a file.
inline ReadAt readFromMemory(const unsigned char* bytes, std::size_t length)
{
    return [bytes, length](std::uint64_t offset, unsigned char* buffer, std::size_t size) -> std::size_t {
        if (offset >= length)
            return 0;
        const std::size_t n = size < length - offset ? size : std::size_t(length - offset);
        std::memcpy(buffer, bytes + offset, n);
        return n;
    };
}

}  // namespace yarn_detail
