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

// One tone rendered sample by sample: its pitch (glide and vibrato), its
// wave, its filters and its envelope, with the state each carries from one
// sample to the next.
class ToneRender {
public:
    ToneRender(const Shape& s, double fromHz, double toHz, double holdSeconds, std::uint32_t seed)
        : s_(s),
          fromHz_(fromHz),
          attack_(std::max(s.attack, kMinEdge)),
          holdSamples_(std::max(1, int(std::lround(holdSeconds * kRate)))),
          releaseSamples_(std::max(1, int(std::lround(std::max(s.release, kMinEdge) * kRate)))),
          glideTime_(s.glideTime > 0.0 ? s.glideTime : holdSeconds),
          glideSemitones_(12.0 * std::log2(toHz / fromHz)),
          lowA_(s.lowpass > 0.0 ? onePoleCoefficient(s.lowpass) : 0.0),
          highA_(s.highpass > 0.0 ? onePoleCoefficient(s.highpass) : 0.0),
          noise_(seed),
          noiseValue_(noise_.next())
    {
    }

    std::vector<float> render()
    {
        const int total = holdSamples_ + releaseSamples_;
        std::vector<float> out(std::size_t(total), 0.0f);
        for (int i = 0; i < total; ++i) {
            const double t = double(i) / kRate;
            const double dt = std::min(0.5, hzAt(t) / kRate);
            const double v = wave(dt);
            advance(dt);
            out[std::size_t(i)] = float(filter(v) * level(i, t) * s_.volume);
        }
        return out;
    }

private:
    // The pitch at time t: the glide from the first pitch to the second, and
    // the vibrato once its delay is over, faded in.
    double hzAt(double t) const
    {
        double semitones = glideSemitones_ * std::min(1.0, t / glideTime_);
        if (s_.vibratoDepth > 0.0 && t > s_.vibratoDelay) {
            const double since = t - s_.vibratoDelay;
            const double fade = std::min(1.0, since / kVibratoFadeIn);
            semitones += fade * s_.vibratoDepth * std::sin(2.0 * kPi * s_.vibratoRate * since);
        }
        return fromHz_ * std::exp2(semitones / 12.0);
    }

    // The wave at the present phase; dt is the phase step of one sample.
    double wave(double dt)
    {
        switch (s_.wave) {
        case Wave::Square: {
            double v = phase_ < s_.duty ? 1.0 : -1.0;
            v += polyBlep(phase_, dt);
            double fall = phase_ + 1.0 - s_.duty;
            if (fall >= 1.0)
                fall -= 1.0;
            v -= polyBlep(fall, dt);
            v -= 2.0 * s_.duty - 1.0;  // no DC: the mean of an uneven square wave
            return v;
        }
        case Wave::Triangle:
            return 4.0 * std::fabs(phase_ - 0.5) - 1.0;
        case Wave::Saw:
            return 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
        case Wave::Sine:
            return std::sin(2.0 * kPi * phase_);
        case Wave::Noise:
            if (s_.noiseRate <= 0.0)
                noiseValue_ = noise_.next();
            return noiseValue_;
        }
        return 0.0;
    }

    // The phase moves on one sample; noise with a rate of its own takes a
    // new value once a period.
    void advance(double dt)
    {
        if (s_.wave == Wave::Noise && s_.noiseRate > 0.0) {
            phase_ += s_.noiseRate / kRate;
            if (phase_ >= 1.0) {
                phase_ -= std::floor(phase_);
                noiseValue_ = noise_.next();
            }
        } else {
            phase_ += dt;
            if (phase_ >= 1.0)
                phase_ -= 1.0;
        }
    }

    double filter(double v)
    {
        if (lowA_ > 0.0) {
            low_ += lowA_ * (v - low_);
            v = low_;
        }
        if (highA_ > 0.0) {
            high_ += highA_ * (v - high_);
            v -= high_;
        }
        return v;
    }

    // The envelope at sample i (time t): attack, decay and sustain while the
    // tone is held, then a release from wherever the hold ended.
    double level(int i, double t)
    {
        if (i < holdSamples_) {
            releaseFrom_ = holdLevel(s_, attack_, t);
            return releaseFrom_;
        }
        const double u = double(i - holdSamples_ + 1) / releaseSamples_;
        return releaseFrom_ * (1.0 - u) * (1.0 - u);
    }

    const Shape& s_;
    const double fromHz_;
    const double attack_;
    const int holdSamples_, releaseSamples_;
    const double glideTime_, glideSemitones_;
    const double lowA_, highA_;
    Noise noise_;
    double noiseValue_;
    double phase_ = 0.0;
    double low_ = 0.0, high_ = 0.0;  // the filters' states
    double releaseFrom_ = 0.0;       // the level the release starts from
};

}  // namespace

std::vector<float> renderTone(const Shape& s, double fromHz, double toHz, double holdSeconds,
                              std::uint32_t seed)
{
    return ToneRender(s, fromHz, toHz, holdSeconds, seed).render();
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
