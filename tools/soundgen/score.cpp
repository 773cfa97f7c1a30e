/*
 * Parses a score's text into a Score whose notes lie on one timeline counted in ticks. Lines are
 * handled strictly in file order: settings that shape the bar come before the first section, and
 * instruments and sections must be declared before they are used. Voice lines add notes to the
 * current section, with ticks relative to its start. After the last line the tempo and section
 * lengths are checked, and only then are the sections copied out in playing order.
 */
#include "tools/soundgen/score.h"

#include "tools/soundgen/source_text.h"

#include <map>

namespace soundgen {

namespace {

// One named stretch of music, stored once however often the order plays it. An instrument missing
// from voiceTicks is silent throughout; one missing from lastEvent has no note that ~ could
// lengthen.
struct Section {
    int bars = 0;
    std::vector<NoteEvent> events;         // ticks counted from the section's start
    std::map<int, int> voiceTicks;         // instrument -> ticks written so far
    std::map<int, int> lastEvent;          // instrument -> index of its last note
    const SourceLine* firstLine = nullptr;
};

// Holds the state of a single parse, so use an instance for one read(). tempoLine_ and firstLine
// point into lines_, and current_ points into sections_; neither container may lose or move its
// elements while these are in use.
class ScoreReader {
public:
    explicit ScoreReader(const std::string& path) : lines_(readSourceLines(path)), path_(path) {}

    Score read()
    {
        for (const SourceLine& line : lines_)
            readLine(line);
        // Must precede assemble(), which places sections by their nominal length and relies on the
        // voices having been checked against it.
        finishSections();
        assemble();
        return score_;
    }

private:
    // The count includes the keyword itself, so "tempo 120" needs 2.
    void needWords(const SourceLine& line, std::size_t count)
    {
        if (line.words.size() != count)
            failAt(line, line.words[0] + " takes " + std::to_string(count - 1) + " value(s)");
    }

    // Bar lines are checked while voices are read, so a later change of meter or ticks would
    // invalidate checks already made.
    void needHeader(const SourceLine& line)
    {
        if (sectionStarted_)
            failAt(line, line.words[0] + " must come before the first section");
    }

    // Keywords are tried first, and any other first word must be an instrument's name. Most
    // settings may be repeated, the last one winning, but order lines add up.
    void readLine(const SourceLine& line)
    {
        const std::string& word = line.words[0];
        if (word == "title") {
            score_.title.clear();
            // Joins the words with single spaces; a bare title line leaves the title empty.
            for (std::size_t i = 1; i < line.words.size(); ++i)
                score_.title += (i > 1 ? " " : "") + line.words[i];
        } else if (word == "tempo") {
            needWords(line, 2);
            needHeader(line);
            score_.tempo = parseInteger(line, line.words[1]);
            // Kept for finishSections(), because whether the tempo fits also depends on ticks,
            // which may come later.
            tempoLine_ = &line;
            if (score_.tempo < 20 || score_.tempo > 300)
                failAt(line, "tempo must be from 20 to 300");
        } else if (word == "meter") {
            needWords(line, 2);
            needHeader(line);
            score_.beatsPerBar = parseInteger(line, line.words[1]);
            if (score_.beatsPerBar < 1 || score_.beatsPerBar > 16)
                failAt(line, "meter must be from 1 to 16 beats");
        } else if (word == "ticks") {
            needWords(line, 2);
            needHeader(line);
            score_.ticksPerBeat = parseInteger(line, line.words[1]);
            if (score_.ticksPerBeat < 1 || score_.ticksPerBeat > 48)
                failAt(line, "ticks must be from 1 to 48 per beat");
        } else if (word == "peak") {
            needWords(line, 2);
            score_.peakDb = parseNumber(line, line.words[1]);
            if (score_.peakDb > -1.0 || score_.peakDb < -40.0)
                failAt(line, "peak must be from -40 to -1 dBFS");
        } else if (word == "loud") {
            needWords(line, 2);
            score_.loudDb = parseNumber(line, line.words[1]);
            // The upper bound keeps a written value away from 0, which means no limiting in
            // finishSections() and renderMusic().
            if (score_.loudDb > -2.0 || score_.loudDb < -40.0)
                failAt(line, "loud must be from -40 to -2 dBFS");
        } else if (word == "quality") {
            needWords(line, 2);
            score_.quality = parseNumber(line, line.words[1]);
            if (score_.quality < -0.1 || score_.quality > 1.0)
                failAt(line, "quality must be from -0.1 to 1");
        } else if (word == "echo") {
            needWords(line, 4);
            score_.echoTicks = parseInteger(line, line.words[1]);
            score_.echoFeedback = parseNumber(line, line.words[2]);
            score_.echoLevel = parseNumber(line, line.words[3]);
            // Feedback well below 1 makes the repeats die away: at 0.8 the third is already about
            // half as strong as the first, at 0.64.
            if (score_.echoTicks < 1 || score_.echoFeedback < 0.0 || score_.echoFeedback > 0.8 ||
                score_.echoLevel < 0.0 || score_.echoLevel > 1.0)
                failAt(line, "echo needs TICKS >= 1, FEEDBACK 0 to 0.8 and LEVEL 0 to 1");
        } else if (word == "instrument") {
            readInstrument(line);
        } else if (word == "section") {
            readSection(line);
        } else if (word == "order") {
            for (std::size_t i = 1; i < line.words.size(); ++i) {
                // A section may be listed many times, but must have been declared above this line.
                if (!sections_.count(line.words[i]))
                    failAt(line, "no section named " + line.words[i]);
                order_.push_back(line.words[i]);
            }
        } else {
            const int instrument = findInstrument(word);
            if (instrument < 0)
                failAt(line, "not a setting, section or instrument: " + word);
            if (!current_)
                failAt(line, "a voice before the first section");
            readVoice(line, instrument);
        }
    }

    // The index returned is stored in events and used as a key in the section's maps. It stays
    // valid because instruments are only appended.
    int findInstrument(const std::string& name) const
    {
        for (std::size_t i = 0; i < score_.instruments.size(); ++i) {
            if (score_.instruments[i].name == name)
                return int(i);
        }
        return -1;
    }

    void readInstrument(const SourceLine& line)
    {
        if (line.words.size() < 2)
            failAt(line, "instrument needs a name");
        const std::string& name = line.words[1];
        // Keep in step with the keywords in readLine(): an instrument sharing a name with one
        // could be declared, but its voice lines would be read as that setting.
        static const char* const kReserved[] = {"title", "tempo", "meter", "ticks", "peak", "loud", "quality",
                                                "echo", "instrument", "section", "order"};
        for (const char* reserved : kReserved) {
            if (name == reserved)
                failAt(line, "an instrument cannot be called " + name);
        }
        if (findInstrument(name) >= 0)
            failAt(line, "instrument named twice: " + name);
        Settings settings(line, 2);
        Instrument instrument;
        instrument.name = name;
        instrument.shape = settings.shape();
        instrument.pan = settings.number("pan", 0.0, -1.0, 1.0);
        instrument.echo = settings.number("echo", 0.0, 0.0, 1.0);
        instrument.gate = settings.number("gate", 1.0, 0.05, 1.0);
        // The pitch that x stands for in this instrument's voice lines, so drums can be written
        // without note names.
        const std::string hit = settings.text("hit", "c4");
        if (!parseNoteName(hit, instrument.hitNote))
            failAt(line, "hit must be a note name, not " + hit);
        settings.finish();
        score_.instruments.push_back(instrument);
    }

    void readSection(const SourceLine& line)
    {
        needWords(line, 3);
        const std::string& name = line.words[1];
        // Tested before the [] below, which would create the entry itself.
        if (sections_.count(name))
            failAt(line, "section named twice: " + name);
        const int bars = parseInteger(line, line.words[2]);
        if (bars < 1 || bars > 256)
            failAt(line, "a section has 1 to 256 bars");
        sectionStarted_ = true;
        Section& section = sections_[name];
        section.bars = bars;
        section.firstLine = &line;
        sectionOrder_.push_back(name);
        // Stays valid as more sections are added, since a std::map does not move its elements.
        current_ = &section;
    }

    // With 4 beats of 12 ticks, a bar is 48 ticks.
    int barTicks() const { return score_.beatsPerBar * score_.ticksPerBeat; }

    void readVoice(const SourceLine& line, int instrument)
    {
        Section& section = *current_;
        // A reference into the map, so advancing it records the position. The lookup also creates
        // the entry at 0, so a voice line without tokens still counts as a voice and fails the
        // length check.
        int& at = section.voiceTicks[instrument];
        for (std::size_t i = 1; i < line.words.size(); ++i) {
            const std::string& token = line.words[i];
            if (token == "|") {
                // A bar line takes no time and only checks the count: with 48-tick bars, position
                // 96 passes and 102 is reported as tick 6.
                if (at % barTicks() != 0)
                    failAt(line, "bar line at tick " + std::to_string(at % barTicks()) +
                                     " of a bar (token " + std::to_string(i) + ")");
                continue;
            }
            const std::size_t colon = token.find(':');
            if (colon == std::string::npos || colon == 0)
                failAt(line, "expected NOTE:TICKS, found " + token);
            const std::string what = token.substr(0, colon);
            std::string length = token.substr(colon + 1);
            double velocity = 1.0;
            const std::size_t atSign = length.find('@');
            if (atSign != std::string::npos) {
                velocity = parseNumber(line, length.substr(atSign + 1));
                if (velocity <= 0.0 || velocity > 2.0)
                    failAt(line, "velocity must be above 0 and at most 2: " + token);
                length.erase(atSign);
            }
            const int ticks = parseInteger(line, length);
            if (ticks < 1)
                failAt(line, "a length is at least one tick: " + token);

            // A tie lengthens the last event, chord and all, instead of striking again: c4:6 ~:6
            // is one note of 12 ticks.
            if (what == "~") {
                const auto last = section.lastEvent.find(instrument);
                if (last == section.lastEvent.end())
                    failAt(line, "~ with no note before it: " + token);
                NoteEvent& held = section.events[std::size_t(last->second)];
                if (held.startTick + held.ticks != at)
                    failAt(line, "~ after a rest: " + token);
                held.ticks += ticks;
            } else if (what != "r") {
                NoteEvent event;
                event.instrument = instrument;
                event.startTick = at;
                event.ticks = ticks;
                event.velocity = velocity;
                readPitches(line, what, score_.instruments[std::size_t(instrument)], event.notes);
                // An index rather than a pointer, because the vector may move its events as it
                // grows. Taken before the push, it is the new event's own place.
                section.lastEvent[instrument] = int(section.events.size());
                section.events.push_back(event);
            } else {
                // A rest adds no event, and forgetting the last note makes a ~ straight after it
                // an error.
                section.lastEvent.erase(instrument);
            }
            at += ticks;
        }
    }

    // Splits a chord at its plus signs and adds one MIDI number per name, in written order.
    static void readPitches(const SourceLine& line, const std::string& what,
                            const Instrument& instrument, std::vector<int>& notes)
    {
        std::size_t from = 0;
        // The bound includes the end so that an empty name after a trailing plus is still
        // examined. For c4+e4 the names start at 0 and 3, then from becomes 6, past the length of
        // 5, and the loop ends.
        while (from <= what.size()) {
            std::size_t plus = what.find('+', from);
            if (plus == std::string::npos)
                plus = what.size();
            const std::string name = what.substr(from, plus - from);
            int midi = 0;
            if (name == "x")
                midi = instrument.hitNote;
            else if (!parseNoteName(name, midi))
                failAt(line, "not a note name: " + name);
            notes.push_back(midi);
            from = plus + 1;
        }
    }

    // Makes the checks that need the whole file, and sets samplesPerTick.
    void finishSections()
    {
        // A tick must be a whole number of samples, as note starts and the loop length are
        // multiples of it. At a rate of 22050, tempo 105 with 12 ticks gives 1323000 / 1260 =
        // 1050; tempo 100 would give 1102.5 and is refused.
        const int spt = score_.samplesPerTick =
            (kRate * 60) % (score_.tempo * score_.ticksPerBeat) == 0
                ? kRate * 60 / (score_.tempo * score_.ticksPerBeat)
                : 0;
        if (spt == 0) {
            const std::string message = "a tick of tempo " + std::to_string(score_.tempo) + " at " +
                                        std::to_string(score_.ticksPerBeat) +
                                        " ticks per beat is not a whole number of samples";
            // Without a tempo line the default tempo is in force, and there is no line to point
            // at.
            if (tempoLine_)
                failAt(*tempoLine_, message);
            throw SoundgenError(path_ + ": " + message);
        }
        // The limiter in renderMusic() divides by the distance between the two levels, so it must
        // be above zero.
        if (score_.loudDb != 0.0 && score_.loudDb >= score_.peakDb)
            throw SoundgenError(path_ + ": loud must be below peak");
        // Goes by file order, not the map's alphabetical order, so the first faulty section in the
        // file is reported.
        for (const std::string& name : sectionOrder_) {
            const Section& section = sections_[name];
            const int want = section.bars * barTicks();
            for (const auto& voice : section.voiceTicks) {
                // A voice that appears must fill its section exactly, with rests written out: 2
                // bars of 48 ticks need 96. Sections missing from the order are checked too.
                if (voice.second != want)
                    failAt(*section.firstLine,
                           "section " + name + ": voice " +
                               score_.instruments[std::size_t(voice.first)].name + " has " +
                               std::to_string(voice.second) + " ticks, the section " +
                               std::to_string(want));
            }
        }
    }

    // Lays the sections end to end. If A lasts 96 ticks, the order A A B starts them at 0, 96 and
    // 192. Events end up grouped by section and reading order, not sorted by time.
    void assemble()
    {
        if (order_.empty())
            throw SoundgenError(path_ + ": no order line");
        int at = 0;
        for (const std::string& name : order_) {
            const Section& section = sections_[name];
            // Copied by value, so the section's own ticks stay relative and it can be played again
            // at another offset.
            for (NoteEvent event : section.events) {
                event.startTick += at;
                score_.events.push_back(event);
            }
            at += section.bars * barTicks();
        }
        // Counts whole sections, including rests at the end, and so sets the length of the loop.
        score_.totalTicks = at;
    }

    std::vector<SourceLine> lines_;
    std::string path_;
    Score score_;
    std::map<std::string, Section> sections_;
    std::vector<std::string> sectionOrder_;
    std::vector<std::string> order_;
    // Null until the first section line, which is how a voice placed too early is noticed.
    Section* current_ = nullptr;
    const SourceLine* tempoLine_ = nullptr;
    bool sectionStarted_ = false;
};

}  // namespace

Score readScore(const std::string& path)
{
    return ScoreReader(path).read();
}

}  // namespace soundgen
