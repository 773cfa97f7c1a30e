/*
 * Converts strings by calling the Windows converter twice, first to measure and then to fill, and
 * maps the error a failed Windows call leaves behind to errno.
 */
#include "yarn/windows/wide.h"

#include <windows.h>

#include <cerrno>

namespace yarn_windows {

std::wstring wide(const std::string& utf8)
{
    // The converter rejects a length of 0, so empty text returns before it.
    if (utf8.empty())
        return std::wstring();
    // Passing the length leaves the terminating null out of the count: the two bytes of "é" give
    // size 1.
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring result(std::size_t(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &result[0], size);
    return result;
}

std::string narrow(const std::wstring& utf16)
{
    if (utf16.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0,
                                         nullptr, nullptr);
    // A failed measurement gives 0, hence an empty string.
    std::string result(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), &result[0], size, nullptr,
                            nullptr);
    return result;
}

int errnoFor(unsigned long windowsError)
{
    switch (windowsError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    // A file another program holds open reads as a refused permission.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_DIRECTORY:
        return EISDIR;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    default:
        return EIO;
    }
}

int setErrnoFromLastError()
{
    // Call this straight after the failure, since a later Windows call may overwrite the code.
    errno = errnoFor(GetLastError());
    return errno;
}

}  // namespace yarn_windows
