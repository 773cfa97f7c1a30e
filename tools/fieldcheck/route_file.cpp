#include "tools/fieldcheck/route_file.h"

#include "tools/fieldcheck/map_text.h"
#include "tools/replay/recording.h"

namespace fieldcheck {

std::vector<Keys> parseRoute(const std::string& text, const std::string& file)
{
    // The replay tool's reader, so that both tools take exactly one format;
    // its "line N: why" becomes "FILE:N: why", as a compiler prints it.
    replay::RecordingParse parsed = replay::parseRecording(text);
    if (!parsed.ok()) {
        std::string error = parsed.error;
        const std::string prefix = "line ";
        if (error.rfind(prefix, 0) == 0)
            error = error.substr(prefix.size());
        throw BadInput(file + ":" + error);
    }
    return std::move(parsed.frames);
}

std::vector<Keys> readRoute(const std::string& file)
{
    return parseRoute(readWholeFile(file, replay::kLongestRecordingBytes), file);
}

std::string keysText(Keys keys)
{
    return replay::recordedKeysText(keys);
}

}  // namespace fieldcheck
