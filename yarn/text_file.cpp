// Yarn_readTextFile: a bounded read of a regular file, no SDL.
#include "yarn/regular_file.h"
#include "yarn/yarn.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

YarnTextFile Yarn_readTextFile(std::string_view file, std::size_t largest)
{
    const std::string path(file);
    const yarn_detail::OpenedFile in = yarn_detail::openRegularForReading(path);
    if (in.fd < 0)
        throw YarnFailure(path + ": " + in.failure);
    // One byte beyond the largest tells a file that goes on from one that
    // ends there.
    YarnTextFile text;
    text.bytes.resize(largest + 1);
    std::size_t got = 0;
    for (;;) {
        const ssize_t read = ::read(in.fd, text.bytes.data() + got, text.bytes.size() - got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            const int error = errno;
            close(in.fd);
            throw YarnFailure(path + ": " + std::strerror(error));
        }
        got += std::size_t(read);
        if (read == 0 || got == text.bytes.size())
            break;
    }
    close(in.fd);
    text.tooLong = got > largest;
    text.bytes.resize(got > largest ? largest : got);
    return text;
}
