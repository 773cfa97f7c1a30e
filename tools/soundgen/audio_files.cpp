#include "tools/soundgen/audio_files.h"

#include "tools/soundgen/source_text.h"
#include "tools/soundgen/synth.h"
#include "tools/soundgen/wav_file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen {

namespace {

double toDb(double level)
{
    return level > 0.0 ? 20.0 * std::log10(level) : -200.0;
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        throw SoundgenError(path + ": cannot be written");
}

void appendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), std::size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), std::size_t(page.body_len));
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
        const double clamped = std::max(-1.0, std::min(1.0, double(v)));
        samples.push_back(std::int16_t(std::lround(clamped * 32767.0)));
    }
    writeBytes(path, wav_file::pcm16(samples, 1, kRate));
}

void writeOgg(const std::string& path, const std::vector<float>& stereo, double quality,
              std::uint32_t serial, const std::string& title)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, kRate, float(quality)) != 0) {
        vorbis_info_clear(&info);
        throw SoundgenError(path + ": the Vorbis encoder refused quality " + std::to_string(quality));
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, int(serial));

    std::string out;
    ogg_page page;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    // Fed in blocks, then the end of the stream, draining what each produces.
    const std::size_t frames = stereo.size() / 2;
    const std::size_t blockFrames = 4096;
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        const std::size_t n = std::min(blockFrames, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
            ended = true;
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            for (std::size_t i = 0; i < n; ++i) {
                buffer[0][i] = stereo[2 * (done + i)];
                buffer[1][i] = stereo[2 * (done + i) + 1];
            }
            vorbis_analysis_wrote(&dsp, int(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    appendPage(out, page);
            }
        }
    }
    while (ogg_stream_flush(&stream, &page))
        appendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    writeBytes(path, out);
}

}  // namespace soundgen
