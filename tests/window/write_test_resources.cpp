// write-test-resources [MAPFILE]: writes the test fixture's resource/ folder
// (plain colour sheets, short sounds and music, a small font) into the
// working folder, with MAPFILE copied in as its map.
#include "tests/support/fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fputs("usage: write-test-resources [MAPFILE]\n", stderr);
        return 2;
    }
    std::string map;
    if (argc == 2) {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "write-test-resources: cannot read %s\n", argv[1]);
            return 2;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        map = bytes.str();
    }
    try {
        testing_support::writeTestResources(map);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "write-test-resources: %s\n", failure.what());
        return 1;
    }
    return 0;
}
