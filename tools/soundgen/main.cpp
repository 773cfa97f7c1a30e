// soundgen: makes the game's sound effects and music from their text sources.
//
//   soundgen SOURCE_FOLDER OUTPUT_FOLDER
//
// Reads effects.txt (every effect becomes NAME.wav) and the scores tuk1.txt
// and tuk2.txt (each becomes an .ogg of the same name) from SOURCE_FOLDER,
// writes the files into OUTPUT_FOLDER and prints each file's length and
// levels. The same sources always give the same bytes. A failure is one line
// on standard error and exit status 1.
#include "dir_ovir/flow/game_config.h"
#include "tools/soundgen/audio_files.h"
#include "tools/soundgen/effects.h"
#include "tools/soundgen/music.h"
#include "tools/soundgen/score.h"
#include "tools/soundgen/source_text.h"
#include "tools/soundgen/synth.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each theme the game plays, by the name of its file: the score NAME.txt
// becomes NAME.ogg.
std::string trackName(const char* musicFile)
{
    return std::filesystem::path(musicFile).stem().string();
}
const std::string kTracks[] = {trackName(kPlayMusic), trackName(kStoryMusic)};

// Each music file's stream serial number, fixed so the bytes never change.
std::uint32_t trackSerial(const std::string& name)
{
    return soundgen::stableHash(name) & 0x7FFFFFFFu;
}

void report(const std::string& file, std::size_t frames, int channels, const soundgen::Levels& l)
{
    std::printf("%-13s %2d ch %8.3f s  peak %6.1f dBFS  rms %6.1f dBFS\n", file.c_str(), channels,
                double(frames) / soundgen::kRate, l.peakDb, l.rmsDb);
}

void run(const std::string& source, const std::string& output)
{
    // Every source is read and checked before any file is written, so a
    // mistake in one leaves the output folder as it was.
    const std::vector<soundgen::RenderedEffect> effects =
        soundgen::renderEffects(source + "/effects.txt");
    std::vector<soundgen::Score> scores;
    for (const std::string& track : kTracks)
        scores.push_back(soundgen::readScore(source + "/" + track + ".txt"));

    for (const soundgen::RenderedEffect& effect : effects) {
        const std::string file = effect.name + ".wav";
        soundgen::writeWav(output + "/" + file, effect.samples);
        report(file, effect.samples.size(), 1, soundgen::measureLevels(effect.samples));
    }
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const std::vector<float> music = soundgen::renderMusic(scores[i]);
        const std::string file = kTracks[i] + ".ogg";
        soundgen::writeOgg(output + "/" + file, music, scores[i].quality, trackSerial(kTracks[i]),
                           scores[i].title);
        report(file, music.size() / 2, 2, soundgen::measureLevels(music));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen SOURCE_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    try {
        run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
