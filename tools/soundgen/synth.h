// The oscillators, envelopes and filters every sound is made of. One call
// renders one tone (a note, or one layer of an effect) as mono samples.
// Everything is plain double arithmetic in a fixed order and noise comes from
// a seeded generator, so the same tone gives the same samples on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// The audio device's rate: files at this rate play without conversion.
constexpr int kRate = 22050;

enum class Wave { Square, Triangle, Saw, Sine, Noise };

// How a tone sounds. Times are in seconds, pitch offsets in semitones.
struct Shape {
    Wave wave = Wave::Square;
    double duty = 0.5;          // high part of a square wave's cycle
    double attack = 0.002;      // linear rise to full level
    double decay = 0.0;         // time constant of the fall to sustain; 0 keeps full level
    double sustain = 1.0;       // level the decay falls towards
    double release = 0.03;      // fall to silence after the tone's hold time
    double volume = 1.0;
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // semitones either way
    double vibratoDelay = 0.0;  // vibrato fades in after this
    double glide = 0.0;         // a note starts this far from its pitch...
    double glideTime = 0.0;     // ...and reaches it after this long
    double lowpass = 0.0;       // one-pole cut-off in Hz; 0 is none
    double highpass = 0.0;      // one-pole cut-off in Hz; 0 is none
    double noiseRate = 0.0;     // noise: new value this often (Hz); 0 is every sample
};

// Renders a tone held for holdSeconds and then released. Its pitch moves
// from fromHz to toHz along a straight line in semitones, over glideTime
// when the shape has one and over the hold otherwise. The result holds the
// hold and the release, and falls to exactly zero at its end.
std::vector<float> renderTone(const Shape& shape, double fromHz, double toHz, double holdSeconds,
                              std::uint32_t seed);

// A hash of a name that never changes (FNV-1a), for seeds and serial numbers.
std::uint32_t stableHash(const std::string& name);

// Frequency of a MIDI note number (69 is A4, 440 Hz).
double noteHz(int midi);

// Reads a note name such as "c4", "F#5" or "bb3" (C4 is MIDI 60); false
// when the text is not one.
bool parseNoteName(const std::string& text, int& midi);

// Reads a wave name ("square", "triangle", "saw", "sine", "noise").
bool parseWave(const std::string& text, Wave& wave);

}  // namespace soundgen
