// The process entry: seeds the run's random generator, runs the game routine
// and turns a failure that escapes it into its text and exit status 1.
#include "dir_ovir/flow/game_routine.h"
#include "dir_ovir/flow/random.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    seedRandom(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));

    int status = 0;
    try {
        status = flow::main(std::vector<std::string>(argv, argv + argc));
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
