// The media layer's files handed to SDL only after the checks of
// regular_file.h, bmp_header.h, wav_header.h, vorbis_header.h and ogg_tail.h,
// through the descriptor that was checked: a file swapped in after the checks
// is never the one decoded.
#include "yarn/bmp_header.h"
#include "yarn/internal.h"
#include "yarn/ogg_tail.h"
#include "yarn/regular_file.h"
#include "yarn/vorbis_header.h"
#include "yarn/wav_header.h"

#include <cstdio>
#include <unistd.h>

namespace yarn_detail {

namespace {

// SDL's own words for a file it cannot open, kept for the files we open.
std::string couldNotOpen(const std::string& path)
{
    return "Couldn't open " + path;
}

SDL_RWops* handOver(OpenedFile& file, CheckedFile& result)
{
    std::FILE* stream = fdopen(file.fd, "rb");
    if (!stream) {
        close(file.fd);
        result.failure = couldNotOpen(result.path);
        return nullptr;
    }
    SDL_RWops* in = SDL_RWFromFP(stream, SDL_TRUE);  // SDL closes the stream with the RWops
    if (!in) {
        std::fclose(stream);
        result.failure = couldNotOpen(result.path);
    }
    return in;
}

}  // namespace

CheckedFile openPicture(const std::string& path, PictureSize largest)
{
    CheckedFile result;
    result.path = path;
    OpenedFile file = openRegularForReading(path);
    if (file.fd < 0) {
        result.failure = file.error != 0 ? couldNotOpen(path) : path + ": " + file.failure;
        return result;
    }
    unsigned char header[kBmpHeaderBytes];
    const std::size_t got = readAt(file.fd, 0, header, sizeof header);
    const std::string refusal = checkBmpHeader(header, got, file.size, largest);
    if (!refusal.empty()) {
        close(file.fd);
        result.failure = path + ": " + refusal;
        return result;
    }
    result.in = handOver(file, result);
    return result;
}

CheckedFile openSound(const std::string& path)
{
    CheckedFile result;
    result.path = path;
    OpenedFile file = openRegularForReading(path);
    if (file.fd < 0) {
        result.failure = file.error != 0 ? couldNotOpen(path) : file.failure;
        return result;
    }
    const int fd = file.fd;
    const std::string refusal = checkWavHeader(
        [fd](std::uint64_t offset, unsigned char* buffer, std::size_t size) {
            return readAt(fd, offset, buffer, size);
        },
        file.size);
    if (!refusal.empty()) {
        close(file.fd);
        result.failure = refusal;
        return result;
    }
    result.in = handOver(file, result);
    return result;
}

CheckedFile openMusic(const std::string& path)
{
    CheckedFile result;
    result.path = path;
    OpenedFile file = openRegularForReading(path);
    if (file.fd < 0) {
        result.failure = file.error != 0 ? couldNotOpen(path) : path + ": " + file.failure;
        return result;
    }
    const int fd = file.fd;
    const ReadAt read = [fd](std::uint64_t offset, unsigned char* buffer, std::size_t size) {
        return readAt(fd, offset, buffer, size);
    };
    // The headers first: they refuse what is no Ogg stream, or too long to
    // look through, before the tail is read.
    std::string refusal = checkVorbisHeaders(read, file.size);
    if (refusal.empty())
        refusal = checkOggTail(read, file.size);
    if (!refusal.empty()) {
        close(fd);
        result.failure = path + ": " + refusal;
        return result;
    }
    result.in = handOver(file, result);
    return result;
}

}  // namespace yarn_detail
