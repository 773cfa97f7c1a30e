// Runs one kind of frame many times with callgrind's collection switched on
// around the loop only, so `callgrind --collect-atstart=no` counts exactly the
// instructions of those frames.
//   quorvix-frame-probe game|reference open_air|dense|item_message FRAMES
// or writes that frame's fills and blits as text for the bare loop:
//   quorvix-frame-probe list open_air|dense|item_message FILE
#include "bench/frame_setup.h"

#include "yarn/yarn.h"

#include <valgrind/callgrind.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One line per call: "fill X Y W H PIXEL" or "blit KEY SX SY W H X Y".
int writeList(const bench::PlayFrame& frame, const char* file)
{
    std::FILE* out = std::fopen(file, "w");
    if (!out) {
        std::fprintf(stderr, "%s: %s\n", file, std::strerror(errno));
        return 1;
    }
    for (const YarnDrawCall& c : frame.calls()) {
        if (c.fill)
            std::fprintf(out, "fill %d %d %d %d %u\n", c.x, c.y, c.w, c.h, unsigned(c.colour));
        else
            std::fprintf(out, "blit %s %d %d %d %d %d %d\n", c.key, c.sx, c.sy, c.w, c.h, c.x, c.y);
    }
    std::fclose(out);
    Yarn_quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: quorvix-frame-probe game|reference open_air|dense|item_message FRAMES\n",
                   stderr);
        return 2;
    }
    const std::string mode = argv[1], kindName = argv[2];
    const int frames = mode == "list" ? 1 : std::atoi(argv[3]);
    bench::FrameKind kind = bench::FrameKind::Dense;
    if (kindName == "open_air")
        kind = bench::FrameKind::OpenAir;
    else if (kindName == "item_message")
        kind = bench::FrameKind::ItemMessage;
    else if (kindName != "dense") {
        std::fprintf(stderr, "unknown frame kind: %s\n", kindName.c_str());
        return 2;
    }
    if ((mode != "game" && mode != "reference" && mode != "list") || frames <= 0) {
        std::fputs("mode must be game, reference or list, FRAMES above 0\n", stderr);
        return 2;
    }
    try {
        bench::startHeadless();
        bench::PlayFrame frame(kind);
        if (mode == "list")
            return writeList(frame, argv[3]);
        const bool game = mode == "game";
        for (int i = 0; i < 10; ++i)  // warm caches and lazy set-up
            game ? frame.gameFrame() : frame.referenceFrame();
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < frames; ++i)
            game ? frame.gameFrame() : frame.referenceFrame();
        CALLGRIND_TOGGLE_COLLECT;
        std::printf("%zu\n", frame.blitCount());
        Yarn_quit();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
