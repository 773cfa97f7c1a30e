// The Windows side of system_calls.h: wide paths, MoveFileExW for a rename
// that replaces, FlushFileBuffers for the flush.
#include "yarn/system_calls.h"

#include "yarn/windows/wide.h"

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

namespace yarn_detail {

void removeFile(const std::string& path)
{
    DeleteFileW(yarn_windows::wide(path).c_str());
}

int createNewFile(const std::string& path)
{
    // CREATE_NEW fails on any name that exists, a link included, which is
    // then never followed.
    HANDLE file = CreateFileW(yarn_windows::wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                              nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        yarn_windows::setErrnoFromLastError();
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        errno = EMFILE;
    }
    return fd;
}

bool flushToDisk(int fd)
{
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1) {
        errno = EBADF;
        return false;
    }
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(handle))) {
        yarn_windows::setErrnoFromLastError();
        return false;
    }
    return true;
}

bool moveIntoPlace(const std::string& from, const std::string& to)
{
    if (MoveFileExW(yarn_windows::wide(from).c_str(), yarn_windows::wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    yarn_windows::setErrnoFromLastError();
    return false;
}

void setEnvironmentDefault(const char* name, const char* value)
{
    // SDL reads the process's environment block; _putenv_s sets it as well
    // as the C runtime's copy.
    if (GetEnvironmentVariableA(name, nullptr, 0) == 0)
        _putenv_s(name, value);
}

void catchHangUp() {}

bool hungUp()
{
    return false;
}

}  // namespace yarn_detail
