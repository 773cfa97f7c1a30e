// Fuzzes the replay tool's reader of recorded input: any bytes as a recording.
// It must never throw; a refused text names its line and gives no frames; an
// accepted one reads back to the same frames when written out again.
#include "tools/replay/recording.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "fuzz_recording: %s\n", why.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const replay::RecordingParse parsed = replay::parseRecording(text);
    if (!parsed.ok()) {
        if (!parsed.frames.empty())
            fail("a refused recording kept frames");
        if (parsed.error.rfind("line ", 0) != 0 || parsed.error.find('\n') != std::string::npos)
            fail("a refusal is not one line naming the line: " + parsed.error);
        return 0;
    }
    if (parsed.frames.size() > replay::kMaxRecordedFrames)
        fail("more frames than a recording may hold");
    for (const std::uint8_t keys : parsed.frames) {
        if (keys >= 32)
            fail("a frame holds a key bit that names no key");
    }

    // Written back one line per frame, the recording reads the same.
    if (parsed.frames.size() <= 4096) {
        std::string written;
        for (const std::uint8_t keys : parsed.frames)
            written += replay::recordedKeysText(keys) + "\n";
        const replay::RecordingParse again = replay::parseRecording(written);
        if (!again.ok() || again.frames != parsed.frames)
            fail("a recording written back reads differently");
    }
    return 0;
}
