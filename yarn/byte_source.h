// How the header checks read a file: a few bytes at a time, wherever they
// need them, from a file descriptor in the game or from memory in a fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace yarn_detail {

// Reads up to size bytes at offset into buffer; returns how many it read
// (fewer only at the end of the file or on an error).
using ReadAt = std::function<std::size_t(std::uint64_t offset, unsigned char* buffer, std::size_t size)>;

}  // namespace yarn_detail
