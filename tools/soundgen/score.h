// A piece of music as note data: the settings, the instruments, and every
// note placed on a grid of ticks, read from a score text file.
//
// A score file is a list of lines:
//   title WORDS...            the title written into the music file
//   tempo BPM                 beats per minute
//   meter BEATS               beats per bar
//   ticks N                   ticks per beat: the shortest step of the grid
//   peak DB                   the loudest sample of the mix, in dBFS
//   loud DB                   raises the mix until its loud parts (the
//                             99.9th percentile) reach this level, and
//                             rounds off the rare louder samples under the
//                             peak; without it the mix is only scaled
//   quality Q                 the Vorbis encoder's quality (-0.1 to 1)
//   echo TICKS FEEDBACK LEVEL a ping-pong echo the instruments send to
//   instrument NAME KEY=VALUE...  a sound: the keys of an effect's tone
//                             (wave, duty, attack, decay, sustain, release,
//                             vol, vibrate, vibdepth, vibdelay, lowpass,
//                             highpass, noiserate), glide=SEMITONES and
//                             glidetime=S for a note that slides into its
//                             pitch, and pan=-1..1 echo=SEND gate=FRACTION
//                             hit=NOTE
//   section NAME BARS         starts a section of that many bars
//   INSTRUMENT TOKENS...      a voice of the section; lines add up
//   order NAME...             the sections in playing order; lines add up
// Voice tokens: "e5:2" a note of two ticks, "c4+e4+g4:8" a chord, "x:1" a hit
// at the instrument's own pitch, "r:4" a rest, "~:4" holds the note before
// longer, "@0.6" after a length plays softer; "|" marks a bar line and must
// fall on one. Note names run c d e f g a b with # or b, then the octave
// (c4 is middle C).
#pragma once

#include "tools/soundgen/synth.h"

#include <string>
#include <vector>

namespace soundgen {

struct Instrument {
    std::string name;
    Shape shape;
    double pan = 0.0;   // -1 left, 0 centre, 1 right
    double echo = 0.0;  // share sent to the echo
    double gate = 1.0;  // share of a note's length it is held before release
    int hitNote = 60;   // pitch of an "x" hit
};

struct NoteEvent {
    int instrument = 0;
    int startTick = 0;
    int ticks = 0;
    std::vector<int> notes;  // MIDI numbers; several for a chord
    double velocity = 1.0;
};

struct Score {
    std::string title;
    int tempo = 120;
    int beatsPerBar = 4;
    int ticksPerBeat = 4;
    int samplesPerTick = 0;  // whole samples, so every bar line is on a sample
    int totalTicks = 0;
    double peakDb = -10.0;
    double loudDb = 0.0;  // 0 is none
    double quality = 0.1;
    int echoTicks = 0;
    double echoFeedback = 0.0;
    double echoLevel = 0.0;
    std::vector<Instrument> instruments;
    std::vector<NoteEvent> events;  // in playing order, on the whole piece's ticks
};

Score readScore(const std::string& path);

}  // namespace soundgen
