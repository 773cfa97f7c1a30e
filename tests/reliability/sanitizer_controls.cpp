// Faults on purpose, one per build of this file: scripts/sanitize.sh runs each
// and fails unless a sanitizer stops it with a report.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char**)
{
    // argc keeps the values unknown to the optimiser.
#if defined(CONTROL_heap_overflow)
    char* buffer = static_cast<char*>(std::malloc(8));
    std::memset(buffer, 'x', 8);
    const int index = 7 + argc;  // one past the end
    std::printf("%c\n", buffer[index]);
    std::free(buffer);
#elif defined(CONTROL_signed_overflow)
    int value = 2147483647 - 1 + argc;
    value += argc;  // past INT_MAX
    std::printf("%d\n", value);
#elif defined(CONTROL_leak)
    int* lost = new int[1000];
    lost[argc] = argc;
    std::printf("%d\n", lost[argc]);
    lost = nullptr;
#endif
    return 0;
}
