// UTF-8, as the game holds every path and text, to UTF-16, as Windows takes
// them, and errno for a Windows error code. Only for yarn/windows/.
#pragma once

#include <string>

namespace yarn_windows {

// The UTF-16 form of a UTF-8 string; bytes that are no UTF-8 become U+FFFD.
std::wstring wide(const std::string& utf8);
// The UTF-8 form of a UTF-16 string.
std::string narrow(const std::wstring& utf16);

// The errno value nearest to a Windows error code (GetLastError), so that
// failures read as they do on POSIX; EIO for any other.
int errnoFor(unsigned long windowsError);
// Sets errno from GetLastError; returns it.
int setErrnoFromLastError();

}  // namespace yarn_windows
