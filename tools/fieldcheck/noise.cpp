/*
 * Measures how often a route's legs still land when its presses are shifted at random, sharing the
 * legs out among forked processes. The route is traced once to find its presses and legs; a second
 * session then replays it, and each leg of the share is tried when the replay reaches its start
 * frame. A worker sends its figures through a pipe as lines of text; the parent reads each pipe to
 * its end, reaps the process, then merges and sorts the legs. With one worker the calling process
 * measures the legs itself.
 */
#include "tools/fieldcheck/noise.h"

#include "dir_ovir/flow/scene.h"
#include "tools/fieldcheck/map_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace fieldcheck {

namespace {

// Every leg its own stream of draws: the same whichever worker runs it.
std::uint64_t legSeed(std::uint64_t seed, int legIndex)
{
    // The product is taken first, then the leg index is XORed in from bit 40 up: seed 1 gives
    // 0x100000001B3 for leg 0 and 0x1B3 for leg 1.
    return seed * 0x100000001B3ULL ^ (std::uint64_t(legIndex) << 40);
}

std::vector<bool> messageCloses(const std::vector<RouteFrame>& trace, std::size_t frames)
{
    // Frames past the end of a shorter trace stay false; the trace must not be longer than the
    // route, since it indexes closes.
    std::vector<bool> closes(frames, false);
    for (std::size_t t = 0; t < trace.size(); ++t)
        closes[t] = trace[t].closesMessage;
    return closes;
}

LegResult measureLeg(GameSession& session, const std::vector<Keys>& frames, const std::vector<RouteFrame>& trace,
                     const std::vector<Press>& presses, const Leg& leg, const NoiseOptions& options)
{
    LegTrial trial(session, frames, trace, presses, leg, options.shift);
    NoiseRandom random(legSeed(options.seed, leg.index));
    LegResult r;
    r.leg = leg;
    r.tries = options.tries;
    for (int i = 0; i < options.tries; ++i) {
        const LegTrial::Try one = trial.tryOnce(random);
        r.landed += one.landed;
        r.hitSpikes += one.hitSpikes;
    }
    return r;
}

}  // namespace

NoiseResult measureShare(const std::string& mapFile, const std::vector<Keys>& frames, const NoiseOptions& options,
                         int worker, int workers)
{
    NoiseResult result;
    std::vector<RouteFrame> trace;
    {
        // The block ends this session before the replay session below is made.
        GameSession tracing(mapFile);
        trace = traceFrames(tracing, frames);
        if (tracing.game().next == SceneEnding)
            result.endingFrame = int(trace.size());
    }
    for (const RouteFrame& f : trace)
        result.itemsTaken += f.took != 0;
    const std::vector<Press> presses = findPresses(frames, messageCloses(trace, frames.size()));
    const std::vector<Leg> legs = cutLegs(trace);
    std::vector<const Leg*> mine;
    // Strides through the legs: worker 1 of 3 takes positions 1, 4, 7 and so on.
    for (std::size_t i = std::size_t(worker); i < legs.size(); i += std::size_t(workers))
        mine.push_back(&legs[i]);

    GameSession session(mapFile);
    std::size_t next = 0;
    for (int t = 0; t < int(trace.size()) && next < mine.size(); ++t) {
        // Legs that share a start frame are all measured before frame t is played. The scan only
        // moves forward, so start frames must not fall from one leg to the next, and the replay
        // counts on the session standing at frame t again after each leg.
        for (; next < mine.size() && LegTrial::startFrame(*mine[next], options.shift) == t; ++next)
            result.legs.push_back(measureLeg(session, frames, trace, presses, *mine[next], options));
        session.frame(frames[std::size_t(t)]);
    }
    return result;
}

namespace {

// A worker's results, one line a leg, as the parent reads them back.
std::string encode(const NoiseResult& r)
{
    // decode reads these fields by position, so both must keep the same order.
    std::ostringstream out;
    out << "route " << r.itemsTaken << " " << r.endingFrame << "\n";
    for (const LegResult& l : r.legs)
        out << "leg " << l.leg.index << " " << l.leg.first << " " << l.leg.last << " " << l.leg.cellX << " "
            << l.leg.cellY << " " << l.leg.nextItem << " " << l.leg.itemsHeld << " " << l.tries << " " << l.landed
            << " " << l.hitSpikes << "\n";
    return out.str();
}

// Reads a worker's lines into `into`; the text of an "error" line, or "".
std::string decode(const std::string& text, NoiseResult& into)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "error")
            return line.substr(6);
        if (kind == "route")
            fields >> into.itemsTaken >> into.endingFrame;
        if (kind != "leg")
            continue;
        LegResult l;
        fields >> l.leg.index >> l.leg.first >> l.leg.last >> l.leg.cellX >> l.leg.cellY >> l.leg.nextItem;
        fields >> l.leg.itemsHeld >> l.tries >> l.landed >> l.hitSpikes;
        into.legs.push_back(l);
    }
    return "";
}

void writeAll(int fd, const std::string& text)
{
    for (std::size_t done = 0; done < text.size();) {
        // One write may take only part of the text, so the next goes on from done.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += std::size_t(n);
    }
}

// Returns at end of file, which comes only once every copy of the pipe's write end is closed; a
// read error also ends it, with what has come so far.
std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return text;
        text.append(buffer, std::size_t(n));
    }
}

// In the worker: measures its share and writes it to the pipe; never returns.
[[noreturn]] void runWorker(int fd, const std::string& mapFile, const std::vector<Keys>& frames,
                            const NoiseOptions& options, int worker, int workers)
{
    int status = 0;
    try {
        writeAll(fd, encode(measureShare(mapFile, frames, options, worker, workers)));
    } catch (const std::exception& failure) {
        writeAll(fd, std::string("error ") + failure.what() + "\n");
        status = 2;
    }
    close(fd);
    // _exit runs no exit handlers, so the media layer is stopped by an explicit call first.
    stopMedia();
    _exit(status);  // the parent's buffers and exit handlers are not the worker's
}

struct Worker {
    pid_t pid;
    int fd;
};

Worker startWorker(const std::string& mapFile, const std::vector<Keys>& frames, const NoiseOptions& options,
                   int worker, int workers)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw BadInput(std::string("fieldcheck noise: no pipe for a worker: ") + std::strerror(errno));
    const pid_t pid = fork();
    if (pid < 0)
        throw BadInput(std::string("fieldcheck noise: cannot start a worker: ") + std::strerror(errno));
    if (pid == 0) {
        close(fds[0]);
        runWorker(fds[1], mapFile, frames, options, worker, workers);
    }
    // Left open, the parent's own write end would keep readAll from ever seeing end of file, and
    // workers forked later would inherit it.
    close(fds[1]);
    return {pid, fds[0]};
}

}  // namespace

NoiseResult measureNoise(const std::string& mapFile, const std::vector<Keys>& frames, const NoiseOptions& options)
{
    // hardware_concurrency may give 0 when the count is unknown; max makes that one worker.
    int workers = options.workers > 0 ? options.workers : int(std::max(1u, std::thread::hardware_concurrency()));
    if (workers <= 1)
        return measureShare(mapFile, frames, options, 0, 1);
    // fork copies unwritten stdio text into each worker, where a flush would print it again.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<Worker> started;
    for (int k = 0; k < workers; ++k)
        started.push_back(startWorker(mapFile, frames, options, k, workers));
    // Each worker writes only at its end; reading them in turn never waits
    // on one that waits on us.
    NoiseResult result;
    std::string failure;
    // A failure is kept, not thrown, inside the loop, so the remaining workers are still read and
    // reaped; the first one is reported.
    for (const Worker& w : started) {
        NoiseResult share;
        const std::string error = decode(readAll(w.fd), share);
        close(w.fd);
        int status = 0;
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A worker's own message is preferred to its exit status; the status catches one that died
        // without sending any.
        if (failure.empty() && !error.empty())
            failure = error;
        else if (failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            failure = "fieldcheck noise: a worker stopped without its results";
        result.legs.insert(result.legs.end(), share.legs.begin(), share.legs.end());
        // Every worker traces the whole route, so these figures are overwritten, not summed.
        result.itemsTaken = share.itemsTaken;
        result.endingFrame = share.endingFrame;
    }
    if (!failure.empty())
        throw BadInput(failure);
    // Shares arrive worker by worker: 6 legs from 3 workers come as 0, 3, 1, 4, 2, 5.
    std::sort(result.legs.begin(), result.legs.end(),
              [](const LegResult& a, const LegResult& b) { return a.leg.index < b.leg.index; });
    return result;
}

}  // namespace fieldcheck
