// Opening the files the game reads and writes, refusing anything that is not
// a regular file: a FIFO would block the game for good, a device such as
// /dev/zero never ends, and a folder is no file. Symbolic links to regular
// files are fine. Over file descriptors, no SDL (POSIX in regular_file.cpp,
// Windows in yarn/windows/regular_file.cpp); the game's map
// reader opens its file through here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace yarn_detail {

// The reason given for a path that is no regular file.
constexpr const char* kNotRegularFile = "not a regular file";
// The reason given for a file to be written that is a symbolic link, or a
// regular file with more than one hard link: writing through either would
// change another file.
constexpr const char* kLinkedFile = "a link to another file";

struct OpenedFile {
    int fd = -1;              // open, blocking, close-on-exec; -1 on failure
    std::uint64_t size = 0;   // the file's length when it was opened
    std::string failure;      // empty when opened; else kNotRegularFile or the system's reason
    int error = 0;            // errno of a failure of the system, 0 otherwise
};

// Opens a regular file for reading. Never blocks on a FIFO or a device.
OpenedFile openRegularForReading(const std::string& path);

// Opens a regular file for writing, creating it (mode 0644) when missing, and
// either emptying it or appending to it. Never blocks on a FIFO. Never
// follows a symbolic link and refuses a file with more than one hard link
// (kLinkedFile), before anything is emptied or written.
enum class WriteMode { Truncate, Append };
OpenedFile openRegularForWriting(const std::string& path, WriteMode mode);

// Reads up to size bytes at offset; returns how many were read (fewer only at
// the end of the file or on an error).
std::size_t readAt(int fd, std::uint64_t offset, void* buffer, std::size_t size);

// Writes all the bytes; false on any error.
bool writeAll(int fd, const void* bytes, std::size_t size);

}  // namespace yarn_detail
