#include "yarn/file_io.h"

#include "yarn/regular_file.h"
#include "yarn/system_calls.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace yarn_detail {

WholeFile readWholeFile(const std::string& path, std::size_t limit)
{
    WholeFile result;
    const OpenedFile file = openRegularForReading(path);
    if (file.fd < 0) {
        result.failure = file.failure;
        return result;
    }
    // The size when opened is only a hint: the file may grow while it is read.
    if (file.size > limit) {
        close(file.fd);
        result.failure = "longer than " + std::to_string(limit) + " bytes";
        return result;
    }
    // Room for the length it had when opened and one byte more, which tells
    // a file that grew; grown, up to one byte past the limit, if it did.
    result.bytes.resize(std::size_t(file.size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == result.bytes.size()) {
            if (result.bytes.size() > limit)
                break;
            result.bytes.resize(std::min(result.bytes.size() * 2, limit + 1));
        }
        const ssize_t n = read(file.fd, &result.bytes[got], result.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.failure = std::strerror(errno);
            break;
        }
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    close(file.fd);
    if (result.failure.empty() && got > limit)
        result.failure = "longer than " + std::to_string(limit) + " bytes";
    if (!result.failure.empty())
        result.bytes.clear();
    else
        result.bytes.resize(got);
    result.bytes.shrink_to_fit();
    return result;
}

PartFile::PartFile(std::string path) : path_(std::move(path)), part_(path_ + ".part")
{
    removeFile(part_);
    fd_ = createNewFile(part_);
    if (fd_ < 0)
        failWith(errno);
}

PartFile::~PartFile()
{
    if (fd_ >= 0)
        close(fd_);
    if (!committed_)
        removeFile(part_);
}

void PartFile::failWith(int error)
{
    if (failure_.empty())
        failure_ = path_ + ": " + std::strerror(error);
}

bool PartFile::write(const void* bytes, std::size_t size)
{
    if (!failure_.empty())
        return false;
    if (!writeAll(fd_, bytes, size)) {
        // A write that put no byte and set no error is a full disk too.
        failWith(errno != 0 ? errno : ENOSPC);
        return false;
    }
    return true;
}

std::string PartFile::commit()
{
    if (failure_.empty() && !flushToDisk(fd_))
        failWith(errno);
    if (fd_ >= 0 && close(fd_) != 0)
        failWith(errno);
    fd_ = -1;
    if (failure_.empty() && !moveIntoPlace(part_, path_))
        failWith(errno);
    committed_ = failure_.empty();
    if (!committed_)
        removeFile(part_);
    return failure_;
}

std::string replaceFile(const std::string& path, const std::string& text)
{
    PartFile file(path);
    file.write(text);
    return file.commit();
}

}  // namespace yarn_detail
