// The POSIX side of system_calls.h.
#include "yarn/system_calls.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace yarn_detail {

namespace {

// Set by SIGHUP (the terminal that started the game was closed). SDL does
// the same for SIGINT and SIGTERM.
volatile std::sig_atomic_t hangUp = 0;

extern "C" void onHangUp(int)
{
    hangUp = 1;
}

}  // namespace

void removeFile(const std::string& path)
{
    unlink(path.c_str());
}

int createNewFile(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

bool flushToDisk(int fd)
{
    return fsync(fd) == 0;
}

bool moveIntoPlace(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void setEnvironmentDefault(const char* name, const char* value)
{
    setenv(name, value, 0);
}

// Like SDL with SIGINT and SIGTERM, only when the signal has its default
// action: a game started under nohup keeps running when the terminal closes.
void catchHangUp()
{
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction action {};
    action.sa_handler = onHangUp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &action, nullptr);
}

bool hungUp()
{
    return hangUp != 0;
}

}  // namespace yarn_detail
