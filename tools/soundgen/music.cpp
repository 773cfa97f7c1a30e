#include "tools/soundgen/music.h"

#include "tools/soundgen/audio_files.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// Equal-power pan: a centred voice is as loud as one at either side.
void panGains(double pan, double& left, double& right)
{
    left = std::sqrt((1.0 - pan) / 2.0);
    right = std::sqrt((1.0 + pan) / 2.0);
}

// The echo runs over the loop twice so its repeats carry on over the seam as
// they do everywhere else; the repeats left after two rounds are far below
// hearing.
void addEcho(const std::vector<float>& send, std::vector<float>& mix, std::size_t delay,
             double feedback, double level)
{
    const std::size_t frames = send.size() / 2;
    if (frames == 0 || delay == 0)
        return;
    std::vector<double> line(send.size(), 0.0);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t n = 0; n < frames; ++n) {
            const std::size_t back = (n + frames - delay % frames) % frames;
            // Ping-pong: each repeat crosses to the other side.
            line[2 * n] = send[2 * n] + feedback * line[2 * back + 1];
            line[2 * n + 1] = send[2 * n + 1] + feedback * line[2 * back];
        }
    }
    for (std::size_t n = 0; n < frames; ++n) {
        const std::size_t back = (n + frames - delay % frames) % frames;
        mix[2 * n] += float(level * line[2 * back]);
        mix[2 * n + 1] += float(level * line[2 * back + 1]);
    }
}

// Scales the mix so its 99.9th percentile sits at loudDb, then bends every
// sample above that level smoothly towards the ceiling at peakDb. Only the
// rare coincidences of drum hits and note onsets are rounded off; the rest
// plays louder than a plain scaling to the peak would allow.
void raiseAndLimit(std::vector<float>& mix, double loudDb, double peakDb)
{
    std::vector<float> magnitudes(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        magnitudes[i] = std::fabs(mix[i]);
    const std::size_t at = magnitudes.size() * 999 / 1000;
    std::nth_element(magnitudes.begin(), magnitudes.begin() + std::ptrdiff_t(at), magnitudes.end());
    const double loud = double(magnitudes[at]);
    if (loud <= 0.0)
        return;
    const double knee = std::pow(10.0, loudDb / 20.0);
    const double room = std::pow(10.0, peakDb / 20.0) - knee;
    const double gain = knee / loud;
    for (float& v : mix) {
        const double x = double(v) * gain;
        const double size = std::fabs(x);
        const double bent = size <= knee ? size : knee + room * std::tanh((size - knee) / room);
        v = float(x < 0.0 ? -bent : bent);
    }
}

std::uint32_t noteSeed(const NoteEvent& event, std::size_t voice)
{
    return 0x2545F491u ^ (std::uint32_t(event.startTick) * 2654435761u) ^
           (std::uint32_t(event.instrument) << 24) ^ std::uint32_t(voice * 40503u);
}

}  // namespace

std::size_t loopFrames(const Score& score)
{
    const std::size_t frames = std::size_t(score.totalTicks) * std::size_t(score.samplesPerTick);
    return frames % 2 == 0 ? frames + 1 : frames;
}

std::vector<float> renderMusic(const Score& score)
{
    const std::size_t frames = loopFrames(score);
    std::vector<float> mix(frames * 2, 0.0f);
    std::vector<float> send(frames * 2, 0.0f);
    const double secondsPerTick = double(score.samplesPerTick) / kRate;

    for (const NoteEvent& event : score.events) {
        const Instrument& instrument = score.instruments[std::size_t(event.instrument)];
        double left = 0.0;
        double right = 0.0;
        panGains(instrument.pan, left, right);
        const double hold = event.ticks * secondsPerTick * instrument.gate;
        const std::size_t start = std::size_t(event.startTick) * std::size_t(score.samplesPerTick);
        for (std::size_t v = 0; v < event.notes.size(); ++v) {
            const double hz = noteHz(event.notes[v]);
            const double from = hz * std::exp2(instrument.shape.glide / 12.0);
            const std::vector<float> tone =
                renderTone(instrument.shape, from, hz, hold, noteSeed(event, v));
            for (std::size_t i = 0; i < tone.size(); ++i) {
                const std::size_t n = (start + i) % frames;
                const double value = double(tone[i]) * event.velocity;
                mix[2 * n] += float(value * left);
                mix[2 * n + 1] += float(value * right);
                if (instrument.echo > 0.0) {
                    send[2 * n] += float(value * left * instrument.echo);
                    send[2 * n + 1] += float(value * right * instrument.echo);
                }
            }
        }
    }
    if (score.echoTicks > 0 && score.echoLevel > 0.0)
        addEcho(send, mix, std::size_t(score.echoTicks) * std::size_t(score.samplesPerTick),
                score.echoFeedback, score.echoLevel);
    if (score.loudDb != 0.0)
        raiseAndLimit(mix, score.loudDb, score.peakDb);
    else
        normalise(mix, score.peakDb);
    return mix;
}

}  // namespace soundgen
