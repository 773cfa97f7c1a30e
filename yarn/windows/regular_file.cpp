// The Windows side of regular_file.h: wide paths through CreateFileW, the
// handle checked for a file on a disk (no device such as NUL or CON, no pipe,
// no folder), then handed to the C runtime as a binary file descriptor.
// Writes open the link itself (FILE_FLAG_OPEN_REPARSE_POINT) and refuse a
// link or a file with more than one hard link before anything is emptied.
#include "yarn/regular_file.h"

#include "yarn/windows/wide.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>

namespace yarn_detail {

namespace {

OpenedFile failed(const std::string& reason, int error)
{
    OpenedFile file;
    file.failure = reason;
    file.error = error;
    return file;
}

OpenedFile lastFailure()
{
    const int error = yarn_windows::setErrnoFromLastError();
    return failed(std::strerror(error), error);
}

// A folder cannot be opened as a file at all; it is no regular file, not a
// file we may not read.
bool isFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Checks what was opened and gives it to the C runtime as a descriptor.
OpenedFile handOver(HANDLE file, int flags, bool refuseLinks)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return failed(kNotRegularFile, 0);
    }
    if (!GetFileInformationByHandle(file, &info)) {
        OpenedFile failure = lastFailure();
        CloseHandle(file);
        return failure;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        CloseHandle(file);
        return failed(kNotRegularFile, 0);
    }
    if (refuseLinks && ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || info.nNumberOfLinks > 1)) {
        CloseHandle(file);
        return failed(kLinkedFile, 0);
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), flags | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        return failed(std::strerror(EMFILE), EMFILE);
    }
    OpenedFile opened;
    opened.fd = fd;
    opened.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return opened;
}

}  // namespace

OpenedFile openRegularForReading(const std::string& path)
{
    const std::wstring name = yarn_windows::wide(path);
    if (isFolder(name))
        return failed(kNotRegularFile, 0);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lastFailure();
    return handOver(file, _O_RDONLY, false);
}

OpenedFile openRegularForWriting(const std::string& path, WriteMode mode)
{
    const std::wstring name = yarn_windows::wide(path);
    if (isFolder(name))
        return failed(kNotRegularFile, 0);
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lastFailure();
    const bool append = mode == WriteMode::Append;
    OpenedFile opened = handOver(file, _O_WRONLY | (append ? _O_APPEND : 0), true);
    if (opened.fd < 0 || append)
        return opened;
    // Emptied only once it is known to be the file itself.
    if (_chsize_s(opened.fd, 0) != 0) {
        const int error = errno;
        _close(opened.fd);
        return failed(std::strerror(error), error);
    }
    opened.size = 0;
    return opened;
}

// No pread here: a seek and a read, and the offset put back, so that a
// stream made later on the descriptor starts where it would have.
std::size_t readAt(int fd, std::uint64_t offset, void* buffer, std::size_t size)
{
    const __int64 before = _lseeki64(fd, 0, SEEK_CUR);
    if (before < 0 || _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) < 0)
        return 0;
    std::size_t done = 0;
    while (done < size) {
        const std::size_t chunk = size - done > (1u << 30) ? (1u << 30) : size - done;
        const int got = _read(fd, static_cast<char*>(buffer) + done, unsigned(chunk));
        if (got <= 0)
            break;
        done += std::size_t(got);
    }
    _lseeki64(fd, before, SEEK_SET);
    return done;
}

bool writeAll(int fd, const void* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const std::size_t chunk = size - done > (1u << 30) ? (1u << 30) : size - done;
        const int put = _write(fd, static_cast<const char*>(bytes) + done, unsigned(chunk));
        if (put <= 0)
            return false;
        done += std::size_t(put);
    }
    return true;
}

}  // namespace yarn_detail
