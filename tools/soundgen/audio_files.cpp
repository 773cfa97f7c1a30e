/*
 * Turns rendered float samples into files on disk, and measures or scales their level. writeWav
 * and writeOgg build the complete file as a string in memory and hand it to writeBytes, which
 * raises SoundgenError when the write fails. normalise belongs before the writers, since they
 * store samples at the level they are given.
 */
#include "tools/soundgen/audio_files.h"

#include "tools/soundgen/ogg_file.h"
#include "tools/soundgen/source_text.h"
#include "tools/soundgen/synth.h"
#include "tools/soundgen/wav_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {

namespace {

double toDb(double level)
{
    // Zero has no finite logarithm, so silence reads as -200 dB; a level of 0.5 gives about -6.02.
    return level > 0.0 ? 20.0 * std::log10(level) : -200.0;
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so the test below also catches a disk that fills at the last
    // moment.
    out.close();
    if (!out)
        throw SoundgenError(path + ": cannot be written");
}

}  // namespace

Levels measureLevels(const std::vector<float>& samples)
{
    double peak = 0.0;
    double sum = 0.0;
    for (const float v : samples) {
        peak = std::max(peak, double(std::fabs(v)));
        sum += double(v) * double(v);
    }
    const double rms = samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
    return {toDb(peak), toDb(rms)};
}

void normalise(std::vector<float>& samples, double peakDb)
{
    double peak = 0.0;
    for (const float v : samples)
        peak = std::max(peak, double(std::fabs(v)));
    // Silent or empty input stays as it is, since the gain divides by the peak.
    if (peak <= 0.0)
        return;
    const double gain = std::pow(10.0, peakDb / 20.0) / peak;
    for (float& v : samples)
        v = float(double(v) * gain);
}

void writeWav(const std::string& path, const std::vector<float>& mono)
{
    std::vector<std::int16_t> samples;
    samples.reserve(mono.size());
    for (const float v : mono) {
        // Without the clamp a sample above 1.0 would not fit in 16 bits; -1.0 becomes -32767.
        const double clamped = std::max(-1.0, std::min(1.0, double(v)));
        samples.push_back(std::int16_t(std::lround(clamped * 32767.0)));
    }
    writeBytes(path, wav_file::pcm16(samples, 1, kRate));
}

void writeOgg(const std::string& path, const std::vector<float>& stereo, double quality,
              std::uint32_t serial, const std::string& title)
{
    const std::string out = ogg_file::vorbis(stereo, 2, kRate, float(quality), int(serial), title);
    if (out.empty())
        throw SoundgenError(path + ": the Vorbis encoder refused quality " + std::to_string(quality));
    writeBytes(path, out);
}

}  // namespace soundgen
