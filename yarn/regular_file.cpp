#include "yarn/regular_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yarn_detail {

namespace {

OpenedFile failed(const std::string& reason, int error)
{
    OpenedFile file;
    file.failure = reason;
    file.error = error;
    return file;
}

OpenedFile systemFailure(int error)
{
    return failed(std::strerror(error), error);
}

// Opens with O_NONBLOCK, so that a FIFO that took the path's place after the
// first look cannot block either, then checks what was opened and makes the
// descriptor blocking again for ordinary reads and writes.
OpenedFile openChecked(const std::string& path, int flags)
{
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == ENXIO ? failed(kNotRegularFile, 0) : systemFailure(errno);
    struct stat info;
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        return systemFailure(error);
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return failed(kNotRegularFile, 0);
    }
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const int error = errno;
        close(fd);
        return systemFailure(error);
    }
    OpenedFile file;
    file.fd = fd;
    file.size = static_cast<std::uint64_t>(info.st_size);
    return file;
}

// A path that exists and is no regular file is refused before it is opened:
// opening some devices has effects of its own.
bool existsAsOther(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace

OpenedFile openRegularForReading(const std::string& path)
{
    if (existsAsOther(path))
        return failed(kNotRegularFile, 0);
    return openChecked(path, O_RDONLY);
}

OpenedFile openRegularForWriting(const std::string& path, WriteMode mode)
{
    // A link is refused before anything is opened, and O_NOFOLLOW refuses one
    // that took the path's place since; the file is emptied only after the
    // descriptor is known to be a regular file with no other name. A link to
    // something that is no regular file is refused as that.
    if (existsAsOther(path))
        return failed(kNotRegularFile, 0);
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return failed(kLinkedFile, 0);
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | (mode == WriteMode::Append ? O_APPEND : 0);
    OpenedFile file = openChecked(path, flags);
    if (file.fd < 0)
        return file.error == ELOOP ? failed(kLinkedFile, 0) : file;
    const bool known = fstat(file.fd, &info) == 0;
    const int error = errno;
    if (!known || info.st_nlink > 1) {
        close(file.fd);
        return known ? failed(kLinkedFile, 0) : systemFailure(error);
    }
    if (mode == WriteMode::Truncate) {
        if (ftruncate(file.fd, 0) != 0) {
            const int truncateError = errno;
            close(file.fd);
            return systemFailure(truncateError);
        }
        file.size = 0;
    }
    return file;
}

std::size_t readAt(int fd, std::uint64_t offset, void* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(fd, static_cast<char*>(buffer) + done, size - done,
                                  static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool writeAll(int fd, const void* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = write(fd, static_cast<const char*>(bytes) + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace yarn_detail
