// What decoding the shipped sounds in helper processes costs at start-up:
// wall time of every file's verdict (read, checked, decoded in full by a
// helper), one file after another and all side by side as the game starts
// them, medians over runs. Run from the source folder or give it.
//   quorvix-decode-probe [RUNS]
#include "dir_ovir/flow/resources.h"
#include "yarn/internal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Sound {
    const char* file;
    yarn_detail::SoundKind kind;
};

// Effects and music keep the order they have in kResources, and other kinds are left out. That
// order matters: main matches sounds, times and verdicts by index and treats the end of the list
// specially.
std::vector<Sound> shippedSounds()
{
    std::vector<Sound> sounds;
    for (const Resource& r : kResources) {
        if (r.kind == ResourceKind::Effect)
            sounds.push_back({r.file, yarn_detail::SoundKind::Effect});
        else if (r.kind == ResourceKind::Music)
            sounds.push_back({r.file, yarn_detail::SoundKind::Music});
    }
    return sounds;
}

// A file without bytes counts as refused; its failure text goes to stderr and main stops with 1,
// so no median ever includes a failed read.
bool refused(const yarn_detail::SoundFile& file, const char* path)
{
    if (file.bytes)
        return false;
    std::fprintf(stderr, "%s: %s\n", path, file.failure.c_str());
    return true;
}

// Sorts its own copy, so the caller's run order survives. Needs at least one value; 9 values give
// index 4, while 4 values give index 2, the upper of the middle pair.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    const std::vector<Sound> sounds = shippedSounds();
    std::vector<std::vector<double>> each(sounds.size());
    std::vector<double> effectsTogether, allTogether;
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            const Clock::time_point start = Clock::now();
            if (refused(yarn_detail::readSoundFile(sounds[i].file, sounds[i].kind, yarn_detail::kRequestedMixer),
                        sounds[i].file))
                return 1;
            each[i].push_back(msSince(start));
        }
        // The clock starts before the launches, so the cost of starting the threads is part of
        // both side-by-side figures.
        const Clock::time_point start = Clock::now();
        std::vector<std::future<yarn_detail::SoundFile>> verdicts;
        for (const Sound& sound : sounds)
            verdicts.push_back(std::async(std::launch::async, yarn_detail::readSoundFile, std::string(sound.file),
                                          sound.kind, yarn_detail::kRequestedMixer));
        // get() blocks in list order, so after step i the first i + 1 verdicts are all in,
        // whichever finished first.
        for (std::size_t i = 0; i < sounds.size(); ++i) {
            if (refused(verdicts[i].get(), sounds[i].file))
                return 1;
            // Stamps once all but the last two sounds are in: with 10 sounds, at i = 7. This
            // stands for the effects only while the list ends in exactly two music files. With one
            // or two sounds it stamps at the last.
            if (i + 3 == sounds.size() || (i + 1 == sounds.size() && sounds.size() < 3))
                effectsTogether.push_back(msSince(start));
        }
        allTogether.push_back(msSince(start));
    }
    double sum = 0;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        std::printf("%-28s %7.1f ms\n", sounds[i].file, median(each[i]));
        sum += median(each[i]);
    }
    std::printf("%-28s %7.1f ms\n", "one after another", sum);
    std::printf("%-28s %7.1f ms\n", "side by side, the effects", median(effectsTogether));
    std::printf("%-28s %7.1f ms\n", "side by side, all", median(allTogether));
    return 0;
}
