/*
 * Parses the effects source into named lists of tones, then mixes each list into one mono track.
 * Parsing finishes before rendering starts, so a mistake in a later line is found before time is
 * spent on sound. A tone line belongs to the nearest effect line above it, while the peak is
 * shared by the whole file.
 */
#include "tools/soundgen/effects.h"

#include "tools/soundgen/audio_files.h"
#include "tools/soundgen/source_text.h"
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// Every effect file starts and ends with a fade this long, so not even a
// layer that starts at full level can click.
constexpr double kEdgeFade = 0.002;

// One layer of an effect: at and hold are in seconds, and the pitch runs from fromHz to toHz.
struct Tone {
    double at = 0.0;
    double hold = 0.1;
    double fromHz = 440.0;
    double toHz = 440.0;
    Shape shape;
};

struct Effect {
    std::string name;
    std::vector<Tone> tones;
};

Tone readTone(const SourceLine& line)
{
    Settings settings(line, 1);
    Tone tone;
    tone.at = settings.number("at", 0.0, 0.0, 10.0);
    tone.hold = settings.number("len", tone.hold, 0.001, 10.0);
    // pitch= alone gives a steady tone. from= replaces it as the start, and to= falls back on the
    // start: pitch=440 to=880 rises an octave, while from=880 alone stays at 880.
    const double pitch = settings.pitchHz("pitch", 440.0);
    tone.fromHz = settings.pitchHz("from", pitch);
    tone.toHz = settings.pitchHz("to", settings.has("from") ? tone.fromHz : pitch);
    if (settings.has("glide"))
        failAt(line, "an effect sweeps with from= and to=, not glide=");
    tone.shape = settings.shape();
    settings.finish();
    return tone;
}

// Adds the layers into one buffer that grows as needed; time no layer covers stays at zero. The
// noise seeds start from the effect's name, so adding or moving other effects leaves this one's
// noise unchanged.
std::vector<float> renderEffect(const Effect& effect, double peakDb)
{
    std::vector<float> out;
    std::uint32_t seed = stableHash(effect.name);  // each layer its own noise
    for (const Tone& tone : effect.tones) {
        const std::vector<float> samples =
            renderTone(tone.shape, tone.fromHz, tone.toHz, tone.hold, seed++);
        const std::size_t start = std::size_t(std::lround(tone.at * kRate));
        if (out.size() < start + samples.size())
            out.resize(start + samples.size(), 0.0f);
        for (std::size_t i = 0; i < samples.size(); ++i)
            out[start + i] += samples[i];
    }
    // At most half the track, so the two ramps never overlap; a track of fewer than two samples
    // gets no fade.
    const std::size_t fade = std::min(out.size() / 2, std::size_t(kEdgeFade * kRate));
    for (std::size_t i = 0; i < fade; ++i) {
        const float gain = float(i) / float(fade);
        out[i] *= gain;
        out[out.size() - 1 - i] *= gain;
    }
    // Comes after the fades, which could otherwise lower the peak again.
    normalise(out, peakDb);
    return out;
}

}  // namespace

std::vector<RenderedEffect> renderEffects(const std::string& sourcePath)
{
    const std::vector<SourceLine> lines = readSourceLines(sourcePath);
    double peakDb = -6.0;
    std::vector<Effect> effects;
    for (const SourceLine& line : lines) {
        const std::string& word = line.words[0];
        if (word == "peak" && line.words.size() == 2) {
            // Applied once all lines are read, so the last peak line also governs effects written
            // above it.
            peakDb = parseNumber(line, line.words[1]);
            if (peakDb > -1.0 || peakDb < -40.0)
                failAt(line, "peak must be from -40 to -1 dBFS");
        } else if (word == "effect" && line.words.size() == 2) {
            for (const Effect& e : effects) {
                if (e.name == line.words[1])
                    failAt(line, "effect named twice: " + e.name);
            }
            effects.push_back({line.words[1], {}});
        } else if (word == "tone") {
            if (effects.empty())
                failAt(line, "a tone before the first effect");
            effects.back().tones.push_back(readTone(line));
        } else {
            failAt(line, "expected peak DB, effect NAME or tone KEY=VALUE..., found " + word);
        }
    }
    std::vector<RenderedEffect> rendered;
    for (const Effect& effect : effects) {
        // Can be judged only after the last line, since tones may follow an effect line at any
        // distance.
        if (effect.tones.empty())
            throw SoundgenError(sourcePath + ": effect " + effect.name + " has no tones");
        rendered.push_back({effect.name, renderEffect(effect, peakDb)});
    }
    return rendered;
}

}  // namespace soundgen
