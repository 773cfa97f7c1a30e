#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Shortest attack and release: a jump from or to silence in less than this
// is heard as a click.
constexpr double kMinEdge = 0.001;
constexpr double kVibratoFadeIn = 0.15;

// Marsaglia's xorshift: small, fast and the same everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_ >> 8) / double(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_;
};

// Smooths the corners of a wave that jumps once per cycle at phase 0, which
// keeps square and saw waves from folding loud overtones back into the
// audible range at this low rate.
double polyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double onePoleCoefficient(double cutoffHz)
{
    return 1.0 - std::exp(-2.0 * kPi * cutoffHz / kRate);
}

// Level of the envelope at time t of the hold.
double holdLevel(const Shape& s, double attack, double t)
{
    if (t < attack)
        return t / attack;
    if (s.decay <= 0.0)
        return 1.0;
    return s.sustain + (1.0 - s.sustain) * std::exp(-(t - attack) / s.decay);
}

}  // namespace

std::vector<float> renderTone(const Shape& s, double fromHz, double toHz, double holdSeconds,
                              std::uint32_t seed)
{
    const double attack = std::max(s.attack, kMinEdge);
    const double release = std::max(s.release, kMinEdge);
    const int holdSamples = std::max(1, int(std::lround(holdSeconds * kRate)));
    const int releaseSamples = std::max(1, int(std::lround(release * kRate)));
    const int total = holdSamples + releaseSamples;
    const double glideTime = s.glideTime > 0.0 ? s.glideTime : holdSeconds;
    const double glideSemitones = 12.0 * std::log2(toHz / fromHz);
    const double lowA = s.lowpass > 0.0 ? onePoleCoefficient(s.lowpass) : 0.0;
    const double highA = s.highpass > 0.0 ? onePoleCoefficient(s.highpass) : 0.0;

    std::vector<float> out(std::size_t(total), 0.0f);
    Noise noise(seed);
    double phase = 0.0;
    double noiseValue = noise.next();
    double low = 0.0;
    double high = 0.0;
    double releaseFrom = 0.0;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kRate;
        double semitones = glideSemitones * std::min(1.0, t / glideTime);
        if (s.vibratoDepth > 0.0 && t > s.vibratoDelay) {
            const double since = t - s.vibratoDelay;
            const double fade = std::min(1.0, since / kVibratoFadeIn);
            semitones += fade * s.vibratoDepth * std::sin(2.0 * kPi * s.vibratoRate * since);
        }
        const double hz = fromHz * std::exp2(semitones / 12.0);
        const double dt = std::min(0.5, hz / kRate);

        double v = 0.0;
        switch (s.wave) {
        case Wave::Square: {
            v = phase < s.duty ? 1.0 : -1.0;
            v += polyBlep(phase, dt);
            double fall = phase + 1.0 - s.duty;
            if (fall >= 1.0)
                fall -= 1.0;
            v -= polyBlep(fall, dt);
            v -= 2.0 * s.duty - 1.0;  // no DC: the mean of an uneven square wave
            break;
        }
        case Wave::Triangle:
            v = 4.0 * std::fabs(phase - 0.5) - 1.0;
            break;
        case Wave::Saw:
            v = 2.0 * phase - 1.0 - polyBlep(phase, dt);
            break;
        case Wave::Sine:
            v = std::sin(2.0 * kPi * phase);
            break;
        case Wave::Noise:
            if (s.noiseRate <= 0.0)
                noiseValue = noise.next();
            v = noiseValue;
            break;
        }
        if (s.wave == Wave::Noise && s.noiseRate > 0.0) {
            phase += s.noiseRate / kRate;
            if (phase >= 1.0) {
                phase -= std::floor(phase);
                noiseValue = noise.next();
            }
        } else {
            phase += dt;
            if (phase >= 1.0)
                phase -= 1.0;
        }

        if (lowA > 0.0) {
            low += lowA * (v - low);
            v = low;
        }
        if (highA > 0.0) {
            high += highA * (v - high);
            v -= high;
        }

        double level;
        if (i < holdSamples) {
            level = holdLevel(s, attack, t);
            releaseFrom = level;
        } else {
            const double u = double(i - holdSamples + 1) / releaseSamples;
            level = releaseFrom * (1.0 - u) * (1.0 - u);
        }
        out[std::size_t(i)] = float(v * level * s.volume);
    }
    return out;
}

std::uint32_t stableHash(const std::string& name)
{
    std::uint32_t h = 2166136261u;
    for (const char c : name)
        h = (h ^ std::uint8_t(c)) * 16777619u;
    return h;
}

double noteHz(int midi)
{
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

bool parseNoteName(const std::string& text, int& midi)
{
    static const int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (text.size() < 2)
        return false;
    const char letter = char(std::tolower(static_cast<unsigned char>(text[0])));
    if (letter < 'a' || letter > 'g')
        return false;
    int value = kSteps[letter - 'a'];
    std::size_t at = 1;
    if (text[at] == '#') {
        ++value;
        ++at;
    } else if (text[at] == 'b' && at + 1 < text.size()) {
        --value;
        ++at;
    }
    if (at + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
        return false;
    midi = 12 * (text[at] - '0' + 1) + value;
    return true;
}

bool parseWave(const std::string& text, Wave& wave)
{
    static const struct {
        const char* name;
        Wave wave;
    } kWaves[] = {{"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
                  {"sine", Wave::Sine},     {"noise", Wave::Noise}};
    for (const auto& w : kWaves) {
        if (text == w.name) {
            wave = w.wave;
            return true;
        }
    }
    return false;
}

}  // namespace soundgen
