/*
 * Points descriptor 2 at /dev/null and keeps a duplicate of the old one, from which the destructor
 * restores it.
 */
#include "yarn/library_chatter.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace yarn_detail {

LibraryChatterMuted::LibraryChatterMuted()
{
    savedError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (savedError < 0)
        return;
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0 || dup2(null, STDERR_FILENO) < 0) {
        close(savedError);
        savedError = -1;
    }
    if (null >= 0)
        close(null);
}

LibraryChatterMuted::~LibraryChatterMuted()
{
    if (savedError < 0)
        return;
    // Text stdio still holds for stderr goes to /dev/null here; flushed after the restore, it
    // would show.
    std::fflush(stderr);
    dup2(savedError, STDERR_FILENO);
    close(savedError);
}

}  // namespace yarn_detail
