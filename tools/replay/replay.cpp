#include "tools/replay/replay.h"

#include "dir_ovir/flow/random.h"
#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/flow/start.h"
#include "dir_ovir/flow/scene.h"
#include "dir_ovir/player/player_data.h"
#include "dir_ovir/scenes/ending_main.h"
#include "dir_ovir/scenes/game_main.h"
#include "dir_ovir/scenes/opening_main.h"
#include "dir_ovir/scenes/title_main.h"
#include "tools/replay/recording.h"
#include "yarn/file_io.h"
#include "yarn/yarn.h"
#include "yarn/yarn_seams.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace replay {

namespace {


std::uint64_t fnv1a(std::uint64_t hash, const std::string& text)
{
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(char(c));
        } else if (c < 0x20) {
            static const char digits[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        } else {
            out.push_back(char(c));
        }
    }
    return out + "\"";
}

// Whether the decimal text (as %g writes it) reads back as exactly value.
// The plain way, strtof, parses through a long double, which WebAssembly
// computes in software at a cost above the rest of a replayed frame. So the
// text's value is worked out in double arithmetic (exact but for one last
// rounding) and compared with the two midpoints to the neighbouring floats;
// only a text within a hair of a midpoint goes to strtof.
bool readsBackAs(const char* text, float value)
{
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    bool point = false;
    for (; *p; ++p) {
        if (*p == '.') {
            point = true;
        } else if (*p >= '0' && *p <= '9') {
            if (++digits > 17)
                return std::strtof(text, nullptr) == value;
            mantissa = mantissa * 10 + std::uint64_t(*p - '0');
            if (point)
                --exponent;
        } else {
            break;
        }
    }
    if (*p == 'e')
        exponent += std::atoi(p + 1);
    if (!std::isfinite(value) || value == 0 || exponent < -22 || exponent > 22 || mantissa > (1ULL << 53))
        return std::strtof(text, nullptr) == value;

    // Exact: an integer below 2^53 and a power of ten up to 1e22 are doubles,
    // so the one product or quotient is rounded once, by at most 2^-53 of it.
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double read = exponent >= 0 ? double(mantissa) * kTens[exponent] : double(mantissa) / kTens[-exponent];
    if (negative)
        read = -read;
    const double below = (double(value) + double(std::nextafterf(value, -INFINITY))) / 2;
    const double above = (double(value) + double(std::nextafterf(value, INFINITY))) / 2;
    const double hair = std::fabs(read) * 0x1p-50;
    if (std::fabs(read - below) <= hair || std::fabs(read - above) <= hair)
        return std::strtof(text, nullptr) == value;
    return read > below && read < above;
}

std::string jsonFloat(float value)
{
    return std::isfinite(value) ? shortestFloat(value) : "null";
}

std::vector<std::int32_t> itemsHeld(const PlayerData& data)
{
    std::vector<std::int32_t> codes;
    for (std::int32_t code = 0; code < std::int32_t(data.items.size()); ++code) {
        if (data.items[std::size_t(code)])
            codes.push_back(code);
    }
    return codes;
}

std::string jsonList(const std::vector<std::int32_t>& values)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? "," : "") + std::to_string(values[i]);
    return out + "]";
}

std::string soundEvent(const YarnSoundCall& call)
{
    switch (call.kind) {
    case YarnSoundCall::Wav: return "[\"wav\"," + jsonString(call.name) + "]";
    case YarnSoundCall::BgmPlay: return "[\"bgm\",\"play\"," + jsonString(call.name) + "]";
    case YarnSoundCall::BgmStop: break;
    }
    return "[\"bgm\",\"stop\"," + std::to_string(call.value) + "]";
}

// The trace line of one frame, without its line feed.
std::string traceLine(std::size_t frame, std::uint8_t keys, const std::vector<std::string>& events)
{
    GameState* scene = sceneMachine().current();
    std::string line = "{\"f\":" + std::to_string(frame) + ",\"scene\":" + std::to_string(sceneMachine().currentCode())
        + ",\"next\":" + std::to_string(scene ? scene->getNext() : 0) + ",\"in\":\"" + recordedKeysText(keys) + "\"";
    switch (sceneMachine().currentCode()) {
    case SceneTitle: {
        const TitleMain& title = static_cast<const TitleMain&>(*scene);
        line += ",\"clock\":" + std::to_string(title.clock) + ",\"shake\":[" + std::to_string(title.shakeX) + ","
            + std::to_string(title.shakeY) + "]";
        break;
    }
    case SceneOpening:
        line += ",\"clock\":" + std::to_string(static_cast<const OpeningMain&>(*scene).clock);
        break;
    case SceneEnding: {
        const EndingMain& ending = static_cast<const EndingMain&>(*scene);
        line += ",\"clock\":" + std::to_string(ending.clock) + ",\"phase\":" + std::to_string(ending.phase);
        break;
    }
    default: break;
    }
    if (sceneMachine().currentCode() == ScenePlay) {
        const GameMain& game = static_cast<const GameMain&>(*scene);
        const PlayerMotion& p = game.player.motion();
        line += ",\"x\":" + jsonFloat(p.position.x) + ",\"y\":" + jsonFloat(p.position.y)
            + ",\"vx\":" + jsonFloat(p.velocity.x) + ",\"vy\":" + jsonFloat(p.velocity.y)
            + ",\"state\":" + std::to_string(p.state) + ",\"life\":" + std::to_string(p.life)
            + ",\"airJumps\":" + std::to_string(p.airJumps) + ",\"dir\":" + std::to_string(p.direction)
            + ",\"frameCount\":" + std::to_string(p.frameCount) + ",\"stateTimer\":" + std::to_string(p.stateTimer)
            + ",\"lastItem\":" + std::to_string(p.lastItem) + ",\"cam\":[" + jsonFloat(game.view.position.x) + ","
            + jsonFloat(game.view.position.y) + "]";
    }
    // The run's record, which the ending shows too.
    if (const PlayerData* data = sceneMachine().playerData()) {
        line += ",\"items\":" + jsonList(itemsHeld(*data)) + ",\"extraJumps\":" + std::to_string(data->extraJumps)
            + ",\"playSeconds\":" + std::to_string(data->playSeconds);
    }
    line += ",\"events\":[";
    for (std::size_t i = 0; i < events.size(); ++i)
        line += (i ? "," : "") + events[i];
    return line + "]}";
}

// A trace going to a stream the tool does not own (standard output): every
// write is checked, and a failure ends the run as one.
void writeTrace(std::FILE* out, const std::string& line)
{
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size())
        throw YarnFailure(std::string("standard output: ") + std::strerror(errno != 0 ? errno : EIO));
}

void finishTrace(std::FILE* out)
{
    if (std::fflush(out) != 0 || std::ferror(out))
        throw YarnFailure(std::string("standard output: ") + std::strerror(errno != 0 ? errno : EIO));
}

// Undoes what runReplay installed, whichever way it leaves.
struct ReplaySession {
    ReplaySession() = default;
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;
    ~ReplaySession()
    {
        Yarn_setSoundObserver(nullptr);
        Yarn_quit();
        Yarn_setInputSource(nullptr);
        Yarn_setClock(nullptr);
    }
};

}  // namespace

std::string shortestFloat(float value)
{
    char text[32];
    // From 6 digits up, so that world coordinates read as "1200", not "1.2e+03".
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (readsBackAs(text, value))
            break;
    }
    return text;
}

std::string summaryLine(const ReplaySummary& s)
{
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(s.digest));
    return std::to_string(s.frames) + " frames, scene " + std::to_string(s.scene) + ", items "
        + jsonList(s.items) + " + " + std::to_string(s.extraJumps) + " jump items (" + std::to_string(s.itemCount)
        + " held), play " + std::to_string(s.playSeconds) + " s, digest " + digest;
}

namespace {

// The replay's seams: the media layer started as the tool starts it, the
// game's random numbers fixed, input and (unless paced) the clock set by
// hand, and every sound call recorded as an event of its frame.
void startReplay(const ReplayOptions& options, YarnManualInput& input, YarnManualClock& clock,
                 std::vector<std::string>& events)
{
    StartOptions start = kToolStart;
    start.drivers = options.drivers;
    startGame(start);
    seedRandom(kReplaySeed);
    Yarn_setInputSource(&input);
    if (!options.paced)
        Yarn_setClock(&clock);
    Yarn_setSoundObserver([&events](const YarnSoundCall& call) { events.push_back(soundEvent(call)); });
    if (!options.mapFile.empty())
        sceneMachine().setPlayMap(options.mapFile);
    // Whatever the play scene's start plays belongs to frame 0.
    if (options.fromPlay)
        sceneMachine().start(ScenePlay);
}

// Plays one frame with its recorded keys; gives its trace line.
std::string playFrame(const ReplayOptions& options, std::size_t frame, YarnManualInput& input,
                      std::vector<std::string>& events)
{
    const std::uint8_t keys = frame < options.input.size() ? options.input[frame] : 0;
    for (const KeyCode& key : kKeyCodes)
        input.keys[key.code] = (keys & key.bit) != 0;
    // With the manual clock the wait only samples the input; pushes come
    // from the real tables (held now, not held at the sampling before).
    Yarn_wait(kFramePeriodMs);
    sceneMachine().step(options.draw);
    if (options.draw)
        Yarn_flip();
    const std::string line = traceLine(frame, keys, events) + "\n";
    events.clear();
    return line;
}

// What a frame leaves: its trace line written, its shots saved, and the
// frame held for good where the options ask.
void leaveFrame(const ReplayOptions& options, std::size_t frame, const std::string& line,
                yarn_detail::PartFile* traceFile)
{
    if (options.trace)
        writeTrace(options.trace, line);
    if (traceFile && !traceFile->write(line))
        throw YarnFailure(traceFile->commit());
    for (const Shot& shot : options.shots) {
        if (shot.frame == frame && !Yarn_saveScreen(shot.file))
            throw YarnFailure("cannot save frame " + std::to_string(frame) + " as " + shot.file);
    }
    if (options.holdGiven && frame == options.hold) {
        if (options.onHold)
            options.onHold(frame);
        for (;;)
            Yarn_wait(kFramePeriodMs);
    }
}

void finishOutputs(const ReplayOptions& options, yarn_detail::PartFile* traceFile)
{
    if (options.trace)
        finishTrace(options.trace);
    if (traceFile) {
        const std::string failure = traceFile->commit();
        if (!failure.empty())
            throw YarnFailure(failure);
    }
}

ReplaySummary summarise(const ReplayOptions& options, std::uint64_t digest)
{
    ReplaySummary summary;
    summary.frames = options.frames;
    summary.scene = sceneMachine().currentCode();
    summary.digest = digest;
    if (const PlayerData* data = sceneMachine().playerData()) {
        summary.items = itemsHeld(*data);
        summary.extraJumps = data->extraJumps;
        summary.itemCount = data->itemCount();
        summary.playSeconds = data->playSeconds;
    }
    return summary;
}

}  // namespace

ReplaySummary runReplay(const ReplayOptions& options)
{
    ReplaySession session;
    YarnManualInput input;
    YarnManualClock clock;
    std::vector<std::string> events;
    startReplay(options, input, clock, events);

    std::unique_ptr<yarn_detail::PartFile> traceFile;
    if (!options.traceFile.empty())
        traceFile = std::make_unique<yarn_detail::PartFile>(options.traceFile);
    std::uint64_t digest = kFnvOffset;
    for (std::size_t frame = 0; frame < options.frames; ++frame) {
        const std::string line = playFrame(options, frame, input, events);
        digest = fnv1a(digest, line);
        leaveFrame(options, frame, line, traceFile.get());
    }
    finishOutputs(options, traceFile.get());
    return summarise(options, digest);
}

}  // namespace replay
