/* Preloaded into a program (LD_PRELOAD) to time-stamp every SDL_Flip. At exit
 * it writes to the file named by FLIP_STAMPS: the wall-clock time of the first
 * flip, the CPU seconds used, the peak resident memory, then one line per
 * flip: its monotonic time and the process's CPU time so far, both in
 * nanoseconds. With FLIP_FIRST set it also writes the wall-clock time of the
 * first flip to that file as soon as it happens. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

enum { kMaxStamps = 1 << 17 };
static long long stamps[kMaxStamps], cpuStamps[kMaxStamps];
static int count;
static long long firstFlipWall;

static long long nanoseconds(clockid_t clock)
{
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

int SDL_Flip(void* screen)
{
    static int (*real)(void*);
    if (!real) {
        /* dlsym hands back an object pointer; copy its bits into the
         * function pointer, which ISO C allows where a cast is not. */
        void* symbol = dlsym(RTLD_NEXT, "SDL_Flip");
        memcpy(&real, &symbol, sizeof real);
    }
    const int result = real(screen);
    if (count == 0) {
        firstFlipWall = nanoseconds(CLOCK_REALTIME);
        /* Written at once too, for runs that end by a signal. */
        const char* first = getenv("FLIP_FIRST");
        FILE* out = first ? fopen(first, "w") : NULL;
        if (out) {
            fprintf(out, "%lld\n", firstFlipWall);
            fclose(out);
        }
    }
    if (count < kMaxStamps) {
        stamps[count] = nanoseconds(CLOCK_MONOTONIC);
        cpuStamps[count++] = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    }
    return result;
}

__attribute__((destructor)) static void writeStamps(void)
{
    const char* path = getenv("FLIP_STAMPS");
    if (!path)
        return;
    FILE* out = fopen(path, "w");
    if (!out)
        return;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    fprintf(out, "first_flip_wall_ns %lld\ncpu_seconds %.6f\nmax_rss_kb %ld\n", firstFlipWall, cpu,
            usage.ru_maxrss);
    for (int i = 0; i < count; ++i)
        fprintf(out, "%lld %lld\n", stamps[i], cpuStamps[i]);
    fclose(out);
}
