// The stand-in for a test program that cannot run on this platform: says why
// and exits with the status ctest counts as skipped.
#include <cstdio>

int main()
{
    std::printf("skipped: %s\n", QUORVIX_SKIP_REASON);
    return 77;
}
