// The Windows side of library_chatter.h: standard error to NUL.
#include "yarn/library_chatter.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace yarn_detail {

LibraryChatterMuted::LibraryChatterMuted()
{
    savedError = _dup(2);
    if (savedError < 0)
        return;
    const int null = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    // Anything still buffered here belongs to the old standard error.
    std::fflush(stderr);
    // On failure savedError goes back to -1, so the destructor restores nothing.
    if (null < 0 || _dup2(null, 2) < 0) {
        _close(savedError);
        savedError = -1;
    }
    if (null >= 0)
        _close(null);
}

LibraryChatterMuted::~LibraryChatterMuted()
{
    if (savedError < 0)
        return;
    // Text buffered while muted must drain before descriptor 2 is switched back.
    std::fflush(stderr);
    _dup2(savedError, 2);
    _close(savedError);
}

}  // namespace yarn_detail
