// Writes a complete set of test resources into the working folder, then
// removes the files named on the command line, for runs of the real game:
//   quorvix-test-resources [resource/image/field.bmp ...]
#include "tests/support/fixture.h"

#include <cstdio>

int main(int argc, char** argv)
{
    testing_support::writeTestResources(testing_support::crlf(
        "UUUUUUUUUUUU\n"
        "U          U\n"
        "U   @      U\n"
        "UUUUUUUUUUUU"));
    for (int i = 1; i < argc; ++i) {
        if (std::remove(argv[i]) != 0) {
            std::fprintf(stderr, "no such resource: %s\n", argv[i]);
            return 2;
        }
    }
    return 0;
}
