/* Preloaded into a program (LD_PRELOAD) to see where the time from exec to
 * the first frame goes. It wraps the calls a start-up is made of and, at the
 * first SDL_Flip, writes to the file named by START_STAMPS one line per phase:
 *     NAME CALLS FIRST_MS LAST_MS TOTAL_MS
 * FIRST_MS and LAST_MS are the start of the first call and the end of the
 * last one, in milliseconds after START_NS (the wall-clock nanoseconds at
 * which the caller ran exec; without it, after this library's constructor);
 * TOTAL_MS is the time spent inside the calls. SDL_LoadBMP_RW and
 * Mix_LoadWAV_RW are told apart by the file the latest SDL_RWFromFile opened
 * (the font's glyphs together). Two more lines: "loaded", the
 * constructor of this library (the dynamic libraries are mapped and relocated
 * by then), and "first_flip", the end of the first SDL_Flip. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Phases by name, in the order first seen. Pictures are timed one file at a
 * time, the glyphs of the font folder together. */
enum { kMaxPhases = 48 };
static struct {
    char name[96];
    int calls;
    long long first, last, total;
} phases[kMaxPhases];
static int phaseCount;
static char lastFile[64];  /* the file of the latest SDL_RWFromFile */

static int phase(const char* name)
{
    for (int i = 0; i < phaseCount; ++i)
        if (strcmp(phases[i].name, name) == 0)
            return i;
    if (phaseCount == kMaxPhases)
        return kMaxPhases - 1;
    snprintf(phases[phaseCount].name, sizeof phases[phaseCount].name, "%s", name);
    return phaseCount++;
}

/* SDL_LoadBMP_RW or Mix_LoadWAV_RW with the file it reads, glyphs together. */
static int filePhase(const char* call)
{
    char name[96];
    if (strstr(lastFile, "resource/font/"))
        snprintf(name, sizeof name, "%s(resource/font/*)", call);
    else
        snprintf(name, sizeof name, "%s(%s)", call, lastFile);
    return phase(name);
}

static long long origin, loaded;
static int written, depth;

static long long now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

__attribute__((constructor)) static void start(void)
{
    loaded = now();
    const char* given = getenv("START_NS");
    origin = given ? atoll(given) : loaded;
}

/* The real function behind a wrapped name. */
static void* real(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

/* Only outermost calls are timed: a wrapped call made inside another one (the
 * file Mix_LoadMUS opens) counts for the outer call alone. */
static long long enter(void)
{
    ++depth;
    return now();
}

static void leave(int which, long long began)
{
    const long long ended = now();
    if (--depth == 0) {
        if (phases[which].calls++ == 0)
            phases[which].first = began;
        phases[which].last = ended;
        phases[which].total += ended - began;
    }
}

static double ms(long long t)
{
    return (t - origin) / 1e6;
}

static void writeStamps(long long firstFlip)
{
    const char* path = getenv("START_STAMPS");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (!out)
        return;
    fprintf(out, "loaded 1 %.3f %.3f %.3f\n", ms(loaded), ms(loaded), ms(loaded));
    for (int i = 0; i < phaseCount; ++i)
        if (phases[i].calls)
            fprintf(out, "%s %d %.3f %.3f %.3f\n", phases[i].name, phases[i].calls, ms(phases[i].first),
                    ms(phases[i].last), phases[i].total / 1e6);
    fprintf(out, "first_flip 1 %.3f %.3f %.3f\n", ms(firstFlip), ms(firstFlip), ms(firstFlip));
    fclose(out);
}

/* A wrapper that times NAME as the phase the expression WHICH names. */
#define WRAP(which, result, name, params, args)            \
    result name params                                     \
    {                                                      \
        static result(*next) params;                       \
        if (!next) {                                       \
            void* symbol = real(#name);                    \
            memcpy(&next, &symbol, sizeof next);           \
        }                                                  \
        const int index = which;                           \
        const long long began = enter();                   \
        result value = next args;                          \
        leave(index, began);                               \
        return value;                                      \
    }

WRAP(phase("SDL_Init"), int, SDL_Init, (unsigned flags), (flags))
WRAP(phase("SDL_SetVideoMode"), void*, SDL_SetVideoMode, (int w, int h, int bpp, unsigned flags),
     (w, h, bpp, flags))
WRAP(phase("SDL_ConvertSurface"), void*, SDL_ConvertSurface, (void* s, void* format, unsigned flags),
     (s, format, flags))
WRAP(phase("Mix_OpenAudio"), int, Mix_OpenAudio, (int rate, unsigned short format, int channels, int chunk),
     (rate, format, channels, chunk))
WRAP(filePhase("SDL_LoadBMP_RW"), void*, SDL_LoadBMP_RW, (void* in, int close), (in, close))
WRAP(filePhase("Mix_LoadWAV_RW"), void*, Mix_LoadWAV_RW, (void* in, int close), (in, close))
WRAP(phase("Mix_LoadMUS"), void*, Mix_LoadMUS, (const char* file), (file))

void* SDL_RWFromFile(const char* file, const char* mode)
{
    static void* (*next)(const char*, const char*);
    if (!next) {
        void* symbol = real("SDL_RWFromFile");
        memcpy(&next, &symbol, sizeof next);
    }
    snprintf(lastFile, sizeof lastFile, "%s", file);
    const long long began = enter();
    void* in = next(file, mode);
    leave(phase("SDL_RWFromFile"), began);
    return in;
}

void SDL_WM_SetCaption(const char* title, const char* icon)
{
    static void (*next)(const char*, const char*);
    if (!next) {
        void* symbol = real("SDL_WM_SetCaption");
        memcpy(&next, &symbol, sizeof next);
    }
    const long long began = enter();
    next(title, icon);
    leave(phase("SDL_WM_SetCaption"), began);
}

void SDL_WM_SetIcon(void* icon, unsigned char* mask)
{
    static void (*next)(void*, unsigned char*);
    if (!next) {
        void* symbol = real("SDL_WM_SetIcon");
        memcpy(&next, &symbol, sizeof next);
    }
    const long long began = enter();
    next(icon, mask);
    leave(phase("SDL_WM_SetIcon"), began);
}

int SDL_Flip(void* screen)
{
    static int (*next)(void*);
    if (!next) {
        void* symbol = real("SDL_Flip");
        memcpy(&next, &symbol, sizeof next);
    }
    const long long began = enter();
    const int result = next(screen);
    leave(phase("SDL_Flip"), began);
    if (!written) {
        written = 1;
        writeStamps(now());
    }
    return result;
}
