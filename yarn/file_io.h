// Whole files for the developer tools: read with a bound, and written so that
// a failure never leaves a cut file behind. Plain C++ over regular_file.h and
// system_calls.h (POSIX or Windows), no SDL.
#pragma once

#include <cstddef>
#include <string>

namespace yarn_detail {

struct WholeFile {
    std::string bytes;
    // Empty when read; else "not a regular file", the system's reason, or
    // "longer than N bytes" for a file beyond the bound.
    std::string failure;
};

// Reads a regular file (a link to one is fine) of at most limit bytes; never
// blocks on a FIFO, never reads more than limit + 1 bytes of anything.
WholeFile readWholeFile(const std::string& path, std::size_t limit);

// A file written as PATH.part beside PATH, created afresh (a link or a file of
// that name left by a killed run is removed first, never written through),
// flushed to the disk and renamed over PATH only when every byte is there. So
// a full disk or any other failure leaves the earlier PATH as it was, and a
// PATH that is a link is replaced by the new file; the link's target is left
// alone.
class PartFile {
public:
    explicit PartFile(std::string path);
    ~PartFile();  // removes the part unless it was committed
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Appends bytes; false once anything failed (the reason is kept).
    bool write(const void* bytes, std::size_t size);
    bool write(const std::string& text) { return write(text.data(), text.size()); }
    // Flushes, closes and renames into place. Empty when done; else
    // "PATH: reason" (the first failure), and the part is gone.
    std::string commit();

private:
    void failWith(int error);
    std::string path_;
    std::string part_;
    int fd_ = -1;
    std::string failure_;
    bool committed_ = false;
};

// Writes the whole text as PATH through a PartFile; empty when done, else
// "PATH: reason".
std::string replaceFile(const std::string& path, const std::string& text);

}  // namespace yarn_detail
