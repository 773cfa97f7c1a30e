// Frame cost on SDL's dummy driver: a play-scene frame at three camera places
// against the same fills and blits issued straight to SDL, and the parts of a
// frame alone. Prints the ratio game / reference for each place at the end.
#include "bench/frame_setup.h"

#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/scene.h"
#include "yarn/platform.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

using bench::FrameKind;
using bench::PlayFrame;

namespace {

constexpr FrameKind kKinds[] = {FrameKind::OpenAir, FrameKind::Dense, FrameKind::ItemMessage};

PlayFrame& frameFor(FrameKind kind)
{
    static std::map<FrameKind, std::unique_ptr<PlayFrame>> frames;
    auto& frame = frames[kind];
    if (!frame)
        frame = std::make_unique<PlayFrame>(kind);
    return *frame;
}

void gameFrame(benchmark::State& state, FrameKind kind)
{
    PlayFrame& frame = frameFor(kind);
    for (auto _ : state)
        frame.gameFrame();
    state.counters["blits"] = double(frame.blitCount());
}

void referenceFrame(benchmark::State& state, FrameKind kind)
{
    PlayFrame& frame = frameFor(kind);
    for (auto _ : state)
        frame.referenceFrame();
    state.counters["blits"] = double(frame.blitCount());
}

void fieldDraw(benchmark::State& state)
{
    PlayFrame& frame = frameFor(FrameKind::Dense);
    for (auto _ : state)
        frame.fieldDraw();
}

void playerMove(benchmark::State& state)
{
    PlayFrame& frame = frameFor(FrameKind::Dense);
    for (auto _ : state)
        frame.playerMove();
}

// The replay tool's loop: sampling through a clock that never sleeps, the
// scene step with or without drawing, and the flip only when drawing (as the
// tool's --no-draw leaves out both).
void replayFrames(benchmark::State& state, bool draw)
{
    YarnManualInput input;
    YarnManualClock clock;
    Yarn_setInputSource(&input);
    Yarn_setClock(&clock);
    sceneMachine().start(ScenePlay);
    for (auto _ : state) {
        Yarn_wait(kFramePeriodMs);
        sceneMachine().step(draw);
        if (draw)
            Yarn_flip();
    }
    state.SetItemsProcessed(state.iterations());
    Yarn_setClock(nullptr);
    Yarn_setInputSource(nullptr);
}

// The frame wait's look for pads plugged in or pulled out, when none came or
// went (every frame but those): SDL2's count of pads against the last one.
void padCheck(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(yarn_platform::padsChanged());
}

// Collects the times to print game / reference after the run: of a single
// run, or the median of the repetitions when --benchmark_repetitions is given
// (the steadier figure on a busy machine).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !medians_.count(run.run_name.str()))
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.str()] = times_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (FrameKind kind : kKinds) {
            const std::string name = bench::frameKindName(kind);
            const auto game = times_.find("game_frame/" + name);
            const auto reference = times_.find("reference_frame/" + name);
            if (game != times_.end() && reference != times_.end() && reference->second > 0)
                std::printf("ratio game / reference, %s: %.3f\n", name.c_str(),
                            game->second / reference->second);
        }
    }

private:
    std::map<std::string, double> times_, medians_;
};

}  // namespace

int main(int argc, char** argv)
{
    bench::startHeadless();
    for (FrameKind kind : kKinds) {
        const std::string name = bench::frameKindName(kind);
        benchmark::RegisterBenchmark(("game_frame/" + name).c_str(), gameFrame, kind);
        benchmark::RegisterBenchmark(("reference_frame/" + name).c_str(), referenceFrame, kind);
    }
    benchmark::RegisterBenchmark("field_draw/dense", fieldDraw);
    benchmark::RegisterBenchmark("player_move", playerMove);
    benchmark::RegisterBenchmark("replay_frames/draw", replayFrames, true);
    benchmark::RegisterBenchmark("replay_frames/no_draw", replayFrames, false);
    benchmark::RegisterBenchmark("pad_check", padCheck);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Yarn_quit();
    return 0;
}
