// write-test-resources [MAPFILE]: writes the test fixture's resource/ folder
// (plain colour sheets, short sounds and music, a small font) into the
// working folder, with MAPFILE copied in as its map.
// write-test-resources --list: prints the files of resource/ the game reads
// by name (dir_ovir/flow/resources.h), one path a line from the game's
// folder, for the shell tests.
#include "dir_ovir/flow/resources.h"
#include "tests/support/fixture.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fputs("usage: write-test-resources [MAPFILE] | --list\n", stderr);
        return 2;
    }
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const Resource& resource : kResources)
            std::printf("%s\n", resource.file);
        return 0;
    }
    std::string map;
    if (argc == 2) {
        if (!std::ifstream(argv[1])) {
            std::fprintf(stderr, "write-test-resources: cannot read %s\n", argv[1]);
            return 2;
        }
        map = testing_support::readFile(argv[1]);
    }
    try {
        testing_support::writeTestResources(map);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "write-test-resources: %s\n", failure.what());
        return 1;
    }
    return 0;
}
