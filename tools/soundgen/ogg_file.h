// The bytes of an Ogg Vorbis file, the format of the game's music. Header
// only, so that soundgen and the tests' fixtures (which write short music on
// the spot) share it whether or not the tools are built.
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace ogg_file {

inline void appendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), std::size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), std::size_t(page.body_len));
}

// The samples (-1..1, interleaved when there is more than one channel) at
// `rate` frames per second, encoded at this Vorbis quality into a stream with
// this serial number: the same samples and serial give the same bytes. A
// TITLE comment unless the title is empty. Empty when the encoder refuses the
// quality.
inline std::string vorbis(const std::vector<float>& samples, int channels, int rate, float quality, int serial,
                          const std::string& title)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return "";
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    if (!title.empty())
        vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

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
    const std::size_t width = std::size_t(channels);
    const std::size_t frames = samples.size() / width;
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
                for (std::size_t c = 0; c < width; ++c)
                    buffer[c][i] = samples[width * (done + i) + c];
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
    return out;
}

}  // namespace ogg_file
