// fieldcheck: the level designer's tool for the map file.
//   fieldcheck lint [FILE]                        check the map's format and contents
//   fieldcheck route [FILE] [--out ROUTE] [--order LETTERS] [--budget N] [--verbose]
//                                                 find an input recording that takes every item
//   fieldcheck draw [FILE] --out PNG [--route ROUTE] [--scale N]
//                                                 draw the whole world, optionally with a route
//   fieldcheck windows [FILE] --route ROUTE [--verbose]
//                                                 how much each jump press of a route may be mistimed
// Exit status: 0 clean, 1 problems found, 2 bad input or usage.
#include "dir_ovir/world/field.h"
#include "tools/fieldcheck/draw.h"
#include "tools/fieldcheck/game_session.h"
#include "tools/fieldcheck/lint.h"
#include "tools/fieldcheck/map_text.h"
#include "tools/fieldcheck/press_window.h"
#include "tools/fieldcheck/route_file.h"
#include "tools/fieldcheck/route_search.h"
#include "yarn/yarn.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace fieldcheck;

namespace {

constexpr const char* kDefaultMap = "resource/dat/field.dat";
constexpr int kItemTotal = kItemCodeLast - kItemCodeFirst + 1;

const char* const kUsage =
    "usage: fieldcheck lint [FILE]\n"
    "       fieldcheck route [FILE] [--out ROUTE] [--order LETTERS] [--budget N] [--verbose]\n"
    "       fieldcheck draw [FILE] --out PNG [--route ROUTE] [--scale 1|2|4]\n"
    "       fieldcheck windows [FILE] --route ROUTE [--verbose]\n"
    "FILE defaults to resource/dat/field.dat; route, draw and windows run the game\n"
    "from the working folder, which must hold resource/.\n";

struct Arguments {
    std::string map = kDefaultMap;
    std::string out, route, order;
    long budget = 0;
    int scale = 1;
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
        const bool windowsOnly = command == "windows";
        if (arg == "--out" && (routeOnly || drawOnly))
            a.out = value();
        else if (arg == "--route" && (drawOnly || windowsOnly))
            a.route = value();
        else if (arg == "--scale" && drawOnly) {
            a.scale = int(parseNumber(arg, value(), 1, 4));
            if (a.scale == 3)
                throw BadInput("fieldcheck: --scale is 1, 2 or 4");
        } else if (arg == "--order" && routeOnly)
            a.order = value();
        else if (arg == "--budget" && routeOnly)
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
    if (command == "windows" && a.route.empty())
        throw BadInput("fieldcheck windows: --route ROUTE is needed");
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
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        throw BadInput(file + ": " + std::strerror(errno));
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
    out.flush();
    if (!out)
        throw BadInput(file + ": cannot write");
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
                inMap == std::size_t(kItemTotal) ? "" : " (the game counts 20)",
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

}  // namespace

int main(int argc, char** argv)
{
    struct MediaStop {
        ~MediaStop() { stopMedia(); }
    } mediaStop;
    try {
        if (argc < 2)
            throw BadInput("fieldcheck: no command (lint, route, draw or windows)");
        const std::string command = argv[1];
        if (command == "--help" || command == "-h" || command == "help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (command != "lint" && command != "route" && command != "draw" && command != "windows")
            throw BadInput("fieldcheck: unknown command '" + command + "' (lint, route, draw or windows)");
        const Arguments a = parseArguments(argc, argv, command);
        if (command == "lint")
            return runLint(a);
        if (command == "route")
            return runRoute(a);
        if (command == "windows")
            return runWindows(a);
        return runDraw(a);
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
