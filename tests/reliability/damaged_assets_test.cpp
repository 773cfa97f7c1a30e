// Every file the game reads, damaged in turn: missing, empty, cut to half its
// length, the same length of random bytes, a header that lies about the size
// of what follows, a FIFO, a folder, a link to /dev/zero, or the file itself
// padded with a hole to 1 GB; or a hostile file that looks valid and would
// corrupt the decoder's memory. The game must end with its loader's one line,
// naming the file, in run.log and on standard output and exit status 0, or
// start and play on as if nothing were wrong; never crash, hang, take more
// than 100 MB or trip a sanitizer. Each case prints its time and peak memory. Files read at start-up are tried on the real game binary;
// the music and the map, read only once a scene starts them, through the
// replay tool, which presses z on the title and in the opening.
#include "dir_ovir/flow/resources.h"
#include "tests/support/fixture.h"
#include "tests/support/run_program.h"
#include "yarn/vorbis_header.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using testing_support::ProgramResult;
using testing_support::ProgramRun;
using testing_support::readFile;

namespace {

enum class Damage { Missing, Empty, Half, Random, Lying, Fifo, Folder, DevZero, Sparse, Hostile };
enum class Outcome {
    Fails,   // ends with the loader's failure
    Runs,    // starts and plays on
    Either,  // one of the two, depending on what the loader makes of the bytes
};

// How a file's header is made to lie, and how it is made hostile, by its
// kind: a picture that claims 65535 x 65535 pixels, or one with a pixel out
// of its palette; an effect that claims a rate of 1 Hz, or an 8 kHz one with
// 96 MB of data; music that claims 10 MHz, or 9 channels; a map (no header)
// with one line feed more than the largest map has bytes, or a byte-order
// mark.
using Kind = ResourceKind;

struct AssetFile {
    std::string path;     // under the working folder
    std::string failure;  // how the loader's failure starts
    bool laterScene;      // read when a scene starts it, not at start-up
    Kind kind;
    Outcome missing, empty;  // damaged halves and random bytes may go either way
    Outcome lying, sparse;   // anything not a regular file always fails
};

constexpr auto F = Outcome::Fails;
constexpr auto R = Outcome::Runs;

// How each file of the game's list fares, by its kind.
AssetFile listed(const Resource& r)
{
    switch (r.kind) {
    case Kind::Picture:
        // A picture padded with a hole still holds all its pixels.
        return {r.file, "Yarn_loadBMP: ", false, r.kind, F, F, F, R};
    case Kind::Effect:
        // An effect is read whole: one padded to 1 GB is refused on its length.
        return {r.file, "Yarn_loadWAV: ", false, r.kind, F, F, F, F};
    case Kind::Music:
        // A padded stream has no page at its end.
        return {r.file, "Yarn_playBgm: ", true, r.kind, F, F, F, F};
    case Kind::Map:
        // An empty map is an empty world, no error.
        return {r.file, std::string(r.file) + ": ", true, r.kind, F, R, F, F};
    }
    return {};
}

const std::vector<AssetFile> kFiles = [] {
    std::vector<AssetFile> files;
    for (const Resource& r : kResources)
        files.push_back(listed(r));
    // A glyph that is not there is simply a character the font lacks.
    files.push_back({"resource/font/48.bmp", "loadFont: ", false, Kind::Picture, R, F, F, R});
    // The window icon is optional: whatever is wrong with it, the game starts.
    files.push_back({"resource/yarn.bmp", "", false, Kind::Picture, R, R, R, R});
    return files;
}();

// Peak resident memory that no case may pass. The sanitizers' shadow memory
// and quarantine make every run larger there; a runaway still stands out.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMostPeakKiB = 1024 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kMostPeakKiB = 1024 * 1024;
#else
constexpr long kMostPeakKiB = 100 * 1024;
#endif
#else
constexpr long kMostPeakKiB = 100 * 1024;
#endif

const char* damageName(Damage d);

// Names the damage in gtest's messages.
void PrintTo(Damage d, std::ostream* out)
{
    *out << damageName(d);
}

const char* damageName(Damage d)
{
    switch (d) {
    case Damage::Missing: return "Missing";
    case Damage::Empty: return "Empty";
    case Damage::Half: return "Half";
    case Damage::Random: return "Random";
    case Damage::Lying: return "Lying";
    case Damage::Fifo: return "Fifo";
    case Damage::Folder: return "Folder";
    case Damage::DevZero: return "DevZero";
    case Damage::Sparse: return "Sparse";
    case Damage::Hostile: return "Hostile";
    }
    return "?";
}

Outcome expected(const AssetFile& file, Damage damage)
{
    if (file.failure.empty())
        return Outcome::Runs;
    switch (damage) {
    case Damage::Missing: return file.missing;
    case Damage::Empty: return file.empty;
    case Damage::Lying: return file.lying;
    case Damage::Sparse: return file.sparse;
    case Damage::Fifo:
    case Damage::Folder:
    case Damage::DevZero:
    case Damage::Hostile: return Outcome::Fails;
    default: return Outcome::Either;
    }
}

// The shipped resource/ as links, so a case can replace one file of it.
void linkShippedResources(const fs::path& shipped, const fs::path& target)
{
    fs::create_directories(target);
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        const fs::path to = target / fs::relative(entry.path(), shipped);
        if (entry.is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(fs::absolute(entry.path()), to);
    }
}

void putLe32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

std::int32_t readLe32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return std::int32_t(value);
}

// Makes the first Ogg page's checksum right again after a change.
void fixFirstPageChecksum(std::string& bytes)
{
    const std::size_t segments = static_cast<unsigned char>(bytes[26]);
    std::size_t pageLength = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i)
        pageLength += static_cast<unsigned char>(bytes[27 + i]);
    const auto* page = reinterpret_cast<const unsigned char*>(bytes.data());
    putLe32(bytes, 22, yarn_detail::oggPageChecksum(page, pageLength));
}

// The file with a header that lies about the size of what it holds; each
// lie is one that a decoder would believe.
std::string lyingCopy(Kind kind, std::string bytes)
{
    switch (kind) {
    case Kind::Picture:
        putLe32(bytes, 18, 65535);  // width
        putLe32(bytes, 22, 65535);  // height
        break;
    case Kind::Effect:
        putLe32(bytes, 24, 1);  // the rate in the format chunk right after "WAVE"
        break;
    case Kind::Music:
        // The rate in the identification header on the first page, with the
        // page's checksum made right again so that the decoder believes it.
        putLe32(bytes, bytes.find("\x01vorbis") + 12, 10'000'000);
        fixFirstPageChecksum(bytes);
        break;
    case Kind::Map:
        // No header to lie: a file of line feeds one byte longer than the
        // largest map, 128 rows of 128 tiles with CR LF.
        bytes.assign(128 * 130 + 1, '\n');
        break;
    }
    return bytes;
}

// A file that passes for one of its kind, with the fault that would corrupt
// the decoder's memory or that the loader used to report badly.
void writeHostile(const fs::path& file, Kind kind, std::string bytes)
{
    switch (kind) {
    case Kind::Picture: {
        // The picture's size at 8 bits with a palette of two colours, and
        // every pixel the colour 7.
        const std::uint32_t width = std::uint32_t(readLe32(bytes, 18)), height = std::uint32_t(readLe32(bytes, 22));
        const std::uint32_t row = (width + 3) / 4 * 4;
        std::string bmp(54 + 8, '\0');
        bmp[0] = 'B';
        bmp[1] = 'M';
        putLe32(bmp, 2, std::uint32_t(bmp.size() + row * height));
        putLe32(bmp, 10, std::uint32_t(bmp.size()));
        putLe32(bmp, 14, 40);
        putLe32(bmp, 18, width);
        putLe32(bmp, 22, height);
        putLe32(bmp, 26, 1 | 8 << 16);  // planes, bits per pixel
        putLe32(bmp, 46, 2);            // colours in the palette
        bytes = bmp + std::string(std::size_t(row) * height, '\x07');
        break;
    }
    case Kind::Effect: {
        // 8-bit mono at 8 kHz whose data chunk says 96 MB, all there (a hole).
        const std::uint32_t data = 96u << 20;
        std::string wav = "RIFF----WAVEfmt ----" + std::string(16, '\0') + "data----";
        putLe32(wav, 4, 36 + data);
        putLe32(wav, 16, 16);
        putLe32(wav, 20, 1 | 1 << 16);  // PCM, one channel
        putLe32(wav, 24, 8000);
        putLe32(wav, 28, 8000);
        putLe32(wav, 32, 1 | 8 << 16);  // block, bits
        putLe32(wav, 40, data);
        std::ofstream(file, std::ios::binary) << wav;
        fs::resize_file(file, wav.size() + data);
        return;
    }
    case Kind::Music:
        // Nine channels, beyond the decoder's buffers.
        bytes[bytes.find("\x01vorbis") + 11] = 9;
        fixFirstPageChecksum(bytes);
        break;
    case Kind::Map: bytes = "\xEF\xBB\xBF" + bytes; break;
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

void damageFile(const fs::path& file, Damage damage, Kind kind, const std::string& original)
{
    fs::remove(file);
    switch (damage) {
    case Damage::Missing: return;
    case Damage::Fifo: ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); return;
    case Damage::Folder: fs::create_directory(file); return;
    case Damage::DevZero: fs::create_symlink("/dev/zero", file); return;
    case Damage::Lying: std::ofstream(file, std::ios::binary) << lyingCopy(kind, original); return;
    case Damage::Hostile: writeHostile(file, kind, original); return;
    case Damage::Sparse:
        std::ofstream(file, std::ios::binary) << original;
        fs::resize_file(file, std::uintmax_t(1) << 30);  // a hole: no disk is used
        return;
    default: break;
    }
    std::string bytes;
    if (damage == Damage::Half) {
        bytes = original.substr(0, original.size() / 2);
    } else if (damage == Damage::Random) {
        std::mt19937 random(20071);  // the same bytes on every run
        bytes.resize(original.size());
        for (char& c : bytes)
            c = char(random() & 0xFF);
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

// A recording that starts a game: z on the title, z in the opening, then
// plenty of frames of play.
constexpr const char* kIntoPlay = ".*10\nz\n.*10\nz\n.*200\n";

class DamagedAsset : public testing::TestWithParam<std::tuple<int, Damage>> {};

TEST_P(DamagedAsset, EndsWithItsLoadersLineOrPlaysOn)
{
    const AssetFile& file = kFiles[std::get<0>(GetParam())];
    const Damage damage = std::get<1>(GetParam());
    const fs::path shipped = fs::path(QUORVIX_SOURCE_DIR) / "resource";
    const fs::path original = fs::path(QUORVIX_SOURCE_DIR) / file.path;
    if (!fs::is_regular_file(original))
        GTEST_SKIP() << original.string() << " is not shipped yet";
#ifndef QUORVIX_REPLAY_TOOL
    if (file.laterScene)
        GTEST_SKIP() << "needs quorvix-replay, which this build leaves out";
#endif

    testing_support::ScratchDir scratch;
    const fs::path folder = fs::path(scratch.path()) / "game";
    fs::create_directories(folder);
    linkShippedResources(shipped, folder / "resource");
    damageFile(folder / file.path, damage, file.kind, readFile(original.string()));
    std::ofstream(folder / "run.log") << "left by the previous run\n";

    ProgramRun run;
    run.folder = folder.string();
    run.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    if (file.laterScene) {
        std::ofstream(folder / "into_play.rec") << kIntoPlay;
#ifdef QUORVIX_REPLAY_TOOL
        run.argv = {QUORVIX_REPLAY_TOOL, "--input", "into_play.rec"};
#endif
    } else {
        run.argv = {QUORVIX_GAME_BINARY};
        run.stopOnceStarted = true;
    }
    const ProgramResult result = runProgram(run);
    const std::string what = std::string(file.path) + " " + damageName(damage) + ": ";

    ASSERT_FALSE(testing_support::hasSanitizerReport(result.err)) << what << result.err;
    ASSERT_FALSE(result.timedOut) << what << "still running after " << run.timeoutSeconds << " s";
    ASSERT_EQ(result.signal, 0) << what << "ended by signal " << result.signal << "\n" << result.err;
    EXPECT_LT(result.peakKiB, kMostPeakKiB) << what << "peak memory " << result.peakKiB << " KiB";

    // What the run ended with: the failure's line, or the sign of a normal run.
    std::string line;
    bool failed = false;
    if (file.laterScene) {
        // The replay tool ends on a game failure with its line and status 1;
        // after a whole run it sums it up and exits with 0.
        std::string last = result.err;
        while (!last.empty() && last.back() == '\n')
            last.pop_back();
        last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
        EXPECT_EQ(readFile((folder / "run.log").string()), "left by the previous run\n")
            << what << "the replay tool touched run.log";
        const std::string prefix = "quorvix-replay: ";
        ASSERT_EQ(last.rfind(prefix, 0), 0u) << what << result.err;
        line = last.substr(prefix.size());
        failed = result.exitStatus == 1;
        if (!failed) {
            ASSERT_EQ(result.exitStatus, 0) << what << result.err;
            EXPECT_NE(line.find(", scene 2,"), std::string::npos) << what << "the game did not get into play: " << line;
        }
    } else {
        EXPECT_EQ(result.exitStatus, 0) << what << result.howItEnded() << "\n" << result.err;
        const std::string log = readFile((folder / "run.log").string());
        ASSERT_FALSE(log.empty()) << what << "run.log is empty";
        ASSERT_EQ(log.find('\n'), log.size() - 1) << what << "run.log is not one line: " << log;
        line = log.substr(0, log.size() - 1);
        EXPECT_EQ(result.out, log) << what << "standard output differs from run.log";
        failed = line != "dYarn system quit.";
    }

    const Outcome want = expected(file, damage);
    if (failed) {
        EXPECT_NE(want, Outcome::Runs) << what << "the game should have started, but ended with: " << line;
        EXPECT_EQ(line.rfind(file.failure, 0), 0u) << what << "not the loader's line: " << line;
        EXPECT_NE(line.find(file.path), std::string::npos) << what << "the line does not name the file: " << line;
        if (file.failure == "Yarn_loadWAV: ") {
            const std::string tail = std::string(" (") + file.path + ")";
            EXPECT_TRUE(line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                << what << "the line does not end with the file: " << line;
        }
    } else {
        EXPECT_NE(want, Outcome::Fails) << what << "the game went on instead of failing";
    }
    std::cout << what << (failed ? "ended with \"" + line + "\"" : std::string("played on")) << " in "
              << result.seconds << " s, peak " << result.peakKiB << " KiB\n";
}

std::string caseName(const testing::TestParamInfo<DamagedAsset::ParamType>& info)
{
    std::string name = kFiles[std::get<0>(info.param)].path + "_" + damageName(std::get<1>(info.param));
    name = name.substr(std::string("resource/").size());
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedAsset,
                         testing::Combine(testing::Range(0, int(kFiles.size())),
                                          testing::Values(Damage::Missing, Damage::Empty, Damage::Half,
                                                          Damage::Random, Damage::Lying, Damage::Fifo,
                                                          Damage::Folder, Damage::DevZero, Damage::Sparse,
                                                          Damage::Hostile)),
                         caseName);

}  // namespace
