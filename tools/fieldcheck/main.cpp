// fieldcheck: the level designer's tool for the map file.
//   fieldcheck lint [FILE]                        check the map's format and contents
//   fieldcheck route [FILE] [--out ROUTE] [--order LETTERS] [--budget N] [--verbose]
//                                                 find an input recording that takes every item
//   fieldcheck draw [FILE] --out PNG [--route ROUTE] [--scale N]
//                                                 draw the whole world, optionally with a route
//   fieldcheck windows [FILE] --route ROUTE [--verbose]
//                                                 how much each jump press of a route may be mistimed
//   fieldcheck softlock [FILE] (--all | --sample N) [--seed S] [--shard K/M]
//                                                 that a body from anywhere finds its way to the start
//   fieldcheck noise [FILE] --route ROUTE [--shift K] [--tries N] [--seed S] [--workers N]
//                                                 how often each leg of a route lands with its presses off
// Exit status: 0 clean, 1 problems found or an output file not written, 2 bad
// input or usage. Inputs are regular files of a bounded size (map_text.h);
// outputs are written through FILE.part and renamed into place when whole.
#include "dir_ovir/flow/game_config.h"
#include "dir_ovir/world/field.h"
#include "tools/fieldcheck/draw.h"
#include "tools/fieldcheck/game_session.h"
#include "tools/fieldcheck/lint.h"
#include "tools/fieldcheck/map_text.h"
#include "tools/fieldcheck/noise_command.h"
#include "tools/fieldcheck/noise_rooms.h"
#include "tools/fieldcheck/press_window.h"
#include "tools/fieldcheck/route_file.h"
#include "tools/fieldcheck/route_search.h"
#include "tools/fieldcheck/world_layout.h"
#include "yarn/file_io.h"
#include "yarn/yarn.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace fieldcheck;

namespace {

const char* const kCommands = "lint, route, draw, windows, softlock or noise";

const std::string kUsage = std::string() +
    "usage: fieldcheck lint [FILE]\n"
    "       fieldcheck route [FILE] [--out ROUTE] [--order LETTERS] [--budget N] [--verbose]\n"
    "       fieldcheck draw [FILE] --out PNG [--route ROUTE] [--scale 1|2|4]\n"
    "       fieldcheck windows [FILE] --route ROUTE [--verbose]\n"
    "       fieldcheck softlock [FILE] (--all | --sample N) [--seed S] [--shard K/M] [--budget N]\n"
    "       fieldcheck noise [FILE] --route ROUTE [--shift K] [--tries N] [--seed S] [--workers N]\n"
    "FILE defaults to " + kMapFile + "; route, draw, windows and noise run the game\n"
    "from the working folder, which must hold resource/.\n";

struct Arguments {
    std::string map = kMapFile;
    std::string out, route, order;
    long budget = 0;
    int scale = 1;
    long sample = 0, seed = 1;  // softlock: cells to try (0: every one) and the seed that picks them
    int shard = 0, shards = 1;  // softlock: this one of that many equal parts
    NoiseOptions noise;         // noise: the shift, the tries, the seed and the workers
    bool verbose = false;
};

long parseNumber(const std::string& option, const std::string& text, long lo, long hi)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < lo || v > hi)
        throw BadInput("fieldcheck: bad value for " + option + ": '" + text + "'");
    return v;
}

Arguments parseArguments(int argc, char** argv, const std::string& command)
{
    Arguments a;
    bool mapGiven = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw BadInput("fieldcheck: " + arg + " needs a value");
            return argv[++i];
        };
        const bool routeOnly = command == "route", drawOnly = command == "draw";
        const bool windowsOnly = command == "windows", softlockOnly = command == "softlock";
        const bool noiseOnly = command == "noise";
        if (arg == "--out" && (routeOnly || drawOnly))
            a.out = value();
        else if (arg == "--route" && (drawOnly || windowsOnly || noiseOnly))
            a.route = value();
        else if (arg == "--scale" && drawOnly) {
            a.scale = int(parseNumber(arg, value(), 1, 4));
            if (a.scale == 3)
                throw BadInput("fieldcheck: --scale is 1, 2 or 4");
        } else if (arg == "--order" && routeOnly)
            a.order = value();
        else if (arg == "--sample" && softlockOnly)
            a.sample = parseNumber(arg, value(), 1, 100000);
        else if (arg == "--all" && softlockOnly)
            a.sample = -1;
        else if (arg == "--seed" && (softlockOnly || noiseOnly))
            a.noise.seed = std::uint64_t(a.seed = parseNumber(arg, value(), 0, 1000000000L));
        else if (arg == "--shift" && noiseOnly)
            a.noise.shift = int(parseNumber(arg, value(), 0, 30));
        else if (arg == "--tries" && noiseOnly)
            a.noise.tries = int(parseNumber(arg, value(), 1, 100000));
        else if (arg == "--workers" && noiseOnly)
            a.noise.workers = int(parseNumber(arg, value(), 1, 256));
        else if (arg == "--shard" && softlockOnly) {
            const std::string v = value();
            const std::size_t slash = v.find('/');
            if (slash == std::string::npos)
                throw BadInput("fieldcheck: --shard is K/M, such as 1/4");
            a.shards = int(parseNumber(arg, v.substr(slash + 1), 1, 1000));
            a.shard = int(parseNumber(arg, v.substr(0, slash), 1, a.shards)) - 1;
        } else if (arg == "--budget" && (routeOnly || softlockOnly))
            a.budget = parseNumber(arg, value(), 1, 1000000000L);
        else if (arg == "--verbose" && (routeOnly || windowsOnly))
            a.verbose = true;
        else if (!arg.empty() && arg[0] == '-')
            throw BadInput("fieldcheck " + command + ": unknown option " + arg);
        else if (!mapGiven) {
            a.map = arg;
            mapGiven = true;
        } else
            throw BadInput("fieldcheck " + command + ": more than one map file given");
    }
    if (command == "draw" && a.out.empty())
        throw BadInput("fieldcheck draw: --out PNG is needed");
    if ((command == "windows" || command == "noise") && a.route.empty())
        throw BadInput("fieldcheck " + command + ": --route ROUTE is needed");
    if (command == "softlock" && a.sample == 0)
        throw BadInput("fieldcheck softlock: --all or --sample N is needed");
    return a;
}

int runLint(const Arguments& a)
{
    const MapText text = readMapText(a.map);
    const LintResult result = lintMap(text);
    for (const Diagnostic& d : result.diagnostics)
        std::printf("%s\n", formatDiagnostic(a.map, d).c_str());
    if (result.errors > 0) {
        std::printf("%s: %d error%s, %d warning%s\n", a.map.c_str(), result.errors,
                    result.errors == 1 ? "" : "s", result.warnings, result.warnings == 1 ? "" : "s");
        return 1;
    }
    std::printf("%s: ok, %d items, start at (%d, %d)", a.map.c_str(), result.itemKinds,
                result.startX, result.startY);
    if (result.warnings > 0)
        std::printf(", %d warning%s", result.warnings, result.warnings == 1 ? "" : "s");
    std::printf("\n");
    return 0;
}

void writeRouteFile(const std::string& file, const std::string& map, const std::string& order,
                    const RouteResult& r, const std::vector<int>& hitFrames)
{
    std::ostringstream out;
    out << "# Quorvix input recording: one line per frame of a new play scene\n";
    out << "# map: " << map << "\n";
    out << "# made by: fieldcheck route " << map << (order.empty() ? "" : " --order " + order) << "\n";
    out << "# items: " << r.taken.size() << " of " << r.taken.size() + r.missed.size()
        << (r.ending ? ", then the ending" : "")
        << "\n";
    for (const ItemTaken& t : r.taken)
        out << "# frame " << t.frame << ": item '" << tileLetter(t.code) << "' at (" << t.cellX << ", "
            << t.cellY << ")\n";
    for (const ItemMissed& m : r.missed)
        out << "# not reached: item '" << tileLetter(m.code) << "' at (" << m.cellX << ", " << m.cellY
            << ")\n";
    for (const int frame : hitFrames)
        out << "# frame " << frame << ": a spike hit\n";
    if (r.ending)
        out << "# the ending starts at frame " << (r.frames.size() - endingFrames().size())
            << "; the last lines skip its strip to the result panel\n";
    for (const Keys k : r.frames)
        out << keysText(k) << "\n";
    // Through FILE.part: a failed write leaves the earlier route as it was.
    const std::string failure = yarn_detail::replaceFile(file, out.str());
    if (!failure.empty())
        throw WriteFailure(failure);
}

int runRoute(const Arguments& a)
{
    readMapText(a.map);  // refuses what is no map before the game sees it
    RouteOptions options;
    options.order = a.order;
    options.verbose = a.verbose;
    if (a.budget > 0)
        options.budget = a.budget;
    const RouteResult result = findBestRoute(a.map, options);
    struct Hit {
        int frame, cellX, cellY;
    };
    std::vector<Hit> hits;
    // The proof: the recording, replayed from a fresh play scene, takes the
    // same items at the same frames.
    {
        GameSession fresh(a.map);
        const Trace trace = traceRoute(fresh, result.frames);
        bool same = trace.taken.size() == result.taken.size() && (trace.endingFrame >= 0) == result.ending;
        for (std::size_t i = 0; same && i < trace.taken.size(); ++i)
            same = trace.taken[i].code == result.taken[i].code && trace.taken[i].frame == result.taken[i].frame;
        if (!same)
            throw BadInput("fieldcheck: the route found does not replay the same from a fresh play scene");
        for (const int frame : trace.hitFrames)
            hits.push_back({frame, int(trace.centreX[std::size_t(frame)]) / 16,
                            int(trace.centreY[std::size_t(frame)]) / 16});
    }
    for (const ItemTaken& t : result.taken)
        std::printf("item '%c' at (%d, %d): taken at frame %d\n", tileLetter(t.code), t.cellX, t.cellY, t.frame);
    for (const ItemMissed& m : result.missed) {
        if (m.locked)
            std::printf("item '%c' at (%d, %d): not reached (locked: fewer than %d items held)\n",
                        tileLetter(m.code), m.cellX, m.cellY, kHiddenItemUnlockCount);
        else if (std::isnan(m.nearestX))
            std::printf("item '%c' at (%d, %d): not reached (not searched for)\n", tileLetter(m.code),
                        m.cellX, m.cellY);
        else
            std::printf("item '%c' at (%d, %d): not reached; nearest point (%.0f, %.0f), cell (%d, %d)\n",
                        tileLetter(m.code), m.cellX, m.cellY, m.nearestX, m.nearestY,
                        int(m.nearestX + 8) / 16, int(m.nearestY + 8) / 16);
    }
    for (const Hit& h : hits)
        std::printf("spike hit at frame %d, body at cell (%d, %d)\n", h.frame, h.cellX, h.cellY);
    if (result.stopped)
        std::printf("the search stopped at its step limit\n");
    const std::size_t inMap = result.taken.size() + result.missed.size();
    std::printf("%s: %zu of %zu items taken%s, %s, %zu frames\n", a.map.c_str(), result.taken.size(), inMap,
                inMap == std::size_t(kItemCount) ? "" : (" (the game counts " + std::to_string(kItemCount) + ")").c_str(),
                result.ending ? "ending reached" : "no ending", result.frames.size());
    if (!a.out.empty()) {
        std::vector<int> hitFrames;
        for (const Hit& h : hits)
            hitFrames.push_back(h.frame);
        writeRouteFile(a.out, a.map, a.order, result, hitFrames);
    }
    return complete(result) ? 0 : 1;
}

int runDraw(const Arguments& a)
{
    const MapText text = readMapText(a.map);
    DrawOptions options;
    options.scale = a.scale;
    if (!a.route.empty()) {
        const std::vector<Keys> frames = readRoute(a.route);
        GameSession session(a.map);
        const Trace trace = traceRoute(session, frames);
        for (std::size_t i = 0; i < trace.centreX.size(); ++i)
            options.path.push_back({trace.centreX[i], trace.centreY[i]});
        for (const ItemTaken& t : trace.taken)
            options.pickUps.push_back({trace.centreX[std::size_t(t.frame)], trace.centreY[std::size_t(t.frame)],
                                       t.cellX, t.cellY});
    }
    drawMap(gridOf(text), options, a.out);
    std::printf("%s: drawn to %s\n", a.map.c_str(), a.out.c_str());
    return 0;
}

// Each jump press of the route moved alone, a frame at a time, up to
// kPressReach each way: the smallest window of timings that all still land.
int runWindows(const Arguments& a)
{
    readMapText(a.map);
    const std::vector<Keys> frames = readRoute(a.route);
    GameSession session(a.map);
    const std::vector<PressWindow> windows = measurePressWindows(session, frames);
    if (windows.empty()) {
        std::printf("%s: no jump presses\n", a.route.c_str());
        return 0;
    }
    const PressWindow* smallest = &windows.front();
    int narrow = 0;
    for (const PressWindow& w : windows) {
        const bool tight = w.window() < kPressWindowNeeded;
        narrow += tight;
        if (tight || a.verbose)
            std::printf("press at frame %d, body at cell (%d, %d): window %d (%d earlier, %d later)%s\n",
                        w.frame, w.cellX, w.cellY, w.window(), w.early, w.late,
                        tight ? ": too tight" : "");
        if (w.window() < smallest->window())
            smallest = &w;
    }
    std::printf("%s: %zu jump presses, smallest window %d frames (press at frame %d, cell (%d, %d)), "
                "%d narrower than %d\n",
                a.route.c_str(), windows.size(), smallest->window(), smallest->frame, smallest->cellX,
                smallest->cellY, narrow, kPressWindowNeeded);
    return narrow == 0 ? 0 : 1;
}

// The cells a soft-lock check tries: every standable cell, or the start, one
// cell of each room (picked by the seed) and more picked cells up to the
// sample's size.
std::vector<StandCell> softlockCells(const std::vector<StandCell>& all, StandCell start, long sample, long seed)
{
    if (sample < 0)
        return all;
    std::mt19937 pick{std::uint32_t(seed)};
    std::vector<StandCell> cells = {start};
    std::vector<std::vector<StandCell>> rooms(std::size_t(kRoomColumns * kRoomRows));
    for (const StandCell& c : all)
        rooms[std::size_t(std::min((c.y - kWorldBorder) / kRoomHeight, kRoomRows - 1) * kRoomColumns +
                          std::min((c.x - kWorldBorder) / kRoomWidth, kRoomColumns - 1))]
            .push_back(c);
    for (const auto& room : rooms)
        if (!room.empty() && long(cells.size()) < sample)
            cells.push_back(room[pick() % room.size()]);
    while (long(cells.size()) < std::min<long>(sample, long(all.size())))
        cells.push_back(all[pick() % all.size()]);
    return cells;
}

// From each cell tried, with no items, a search must bring the body to the
// start, from where a new game begins: no place of the map is a dead end.
int runSoftlock(const Arguments& a)
{
    readMapText(a.map);
    GameSession session(a.map);
    const GameSnapshot fresh = session.save();
    const StandCell start{session.player().tileX(), session.player().tileY()};
    const std::vector<StandCell> all = standableCells(session.field());
    const std::vector<StandCell> cells = softlockCells(all, start, a.sample, a.seed);
    const long budget = a.budget > 0 ? a.budget : 600000;
    int tried = 0, stuck = 0;
    for (std::size_t i = std::size_t(a.shard); i < cells.size(); i += std::size_t(a.shards)) {
        ++tried;
        if (!reachesCell(session, fresh, cells[i], start, budget)) {
            ++stuck;
            std::printf("cell (%d, %d): no way found to the start\n", cells[i].x, cells[i].y);
        }
    }
    std::printf("%s: %d of %d cells tried reach the start at (%d, %d) (%zu standable cells)\n", a.map.c_str(),
                tried - stuck, tried, start.x, start.y, all.size());
    return stuck == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    struct MediaStop {
        ~MediaStop() { stopMedia(); }
    } mediaStop;
    try {
        if (argc < 2)
            throw BadInput(std::string("fieldcheck: no command (") + kCommands + ")");
        const std::string command = argv[1];
        if (command == "--help" || command == "-h" || command == "help") {
            std::fputs(kUsage.c_str(), stdout);
            return 0;
        }
        if (command != "lint" && command != "route" && command != "draw" && command != "windows" &&
            command != "softlock" && command != "noise")
            throw BadInput("fieldcheck: unknown command '" + command + "' (" + kCommands + ")");
        const Arguments a = parseArguments(argc, argv, command);
        if (command == "lint")
            return runLint(a);
        if (command == "route")
            return runRoute(a);
        if (command == "windows")
            return runWindows(a);
        if (command == "softlock")
            return runSoftlock(a);
        if (command == "noise") {
            readMapText(a.map);  // refuses what is no map before the game sees it
            return runNoise(a.map, a.route, a.noise);
        }
        return runDraw(a);
    } catch (const WriteFailure& failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    } catch (const BadInput& bad) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", bad.what());
        return 2;
    } catch (const YarnFailure& failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "fieldcheck: %s\n", failure.what());
        return 2;
    } catch (const std::exception& failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "fieldcheck: %s\n", failure.what());
        return 2;
    }
}
