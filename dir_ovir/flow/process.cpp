#include "dir_ovir/flow/process.h"

#include "dir_ovir/flow/random.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>

namespace flow {

int runProcess(const std::function<int()>& work)
{
    seedRandom(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));

    int status = 0;
    try {
        status = work();
    } catch (const std::exception& failure) {
        // The text as it stands: no line feed added, never used as a format.
        std::fwrite(failure.what(), 1, std::strlen(failure.what()), stdout);
        status = 1;
    } catch (...) {
        std::fputs("unknown failure", stdout);
        status = 1;
    }
    std::fflush(stdout);
    return status;
}

}  // namespace flow
