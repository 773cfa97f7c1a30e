/*
 * Turns the noise measurement of a route into a printed report and an exit status. runNoise reads
 * the route, has measureNoise test it, then walks the leg results once, printing a line for each
 * while it gathers the totals. The summary lines and the status are built from those totals, so
 * they come after the loop.
 */
#include "tools/fieldcheck/noise_command.h"

#include "tools/fieldcheck/noise_rooms.h"

#include <cstdio>

namespace fieldcheck {

int landingPercent(const LegResult& leg)
{
    // A leg without tries counts as 100 and so never falls under the limit. Multiplying first
    // keeps the fraction: 179 of 200 gives 17900 / 200 = 89, where 179 / 200 alone would be 0.
    return leg.tries > 0 ? leg.landed * 100 / leg.tries : 100;
}

namespace {

std::string describeLeg(const Leg& leg, const RoomNames& rooms)
{
    char text[128];
    std::snprintf(text, sizeof text, "leg %d, frames %d-%d, from cell (%d, %d), room ", leg.index, leg.first,
                  leg.last, leg.cellX, leg.cellY);
    return text + rooms.describe(roomOf(leg.cellX, leg.cellY));
}

}  // namespace

int runNoise(const std::string& mapFile, const std::string& routeFile, const NoiseOptions& options)
{
    const std::vector<Keys> frames = readRoute(routeFile);
    const NoiseResult result = measureNoise(mapFile, frames, options);
    const RoomNames rooms(kRoomNotes);
    const LegResult* worst = nullptr;
    int under = 0;
    double misses = 0;
    std::string late;  // legs past kLateItems items with spike hits
    for (const LegResult& l : result.legs) {
        const int percent = landingPercent(l);
        std::printf("%s: %d of %d land (%d %%)", describeLeg(l.leg, rooms).c_str(), l.landed, l.tries, percent);
        if (l.hitSpikes > 0)
            std::printf(", %d hit spikes", l.hitSpikes);
        std::printf("\n");
        under += percent < kLegLandingNeeded;
        misses += l.missRate();
        // Cross-multiplying compares the exact rates, not the rounded ones: 179 of 200 and 899 of
        // 1000 both print 89 %, but 179000 < 179800 makes the first one worse. On a tie the
        // earlier leg stays.
        if (!worst || l.landed * worst->tries < worst->landed * l.tries)
            worst = &l;
        if (l.hitSpikes > 0 && l.leg.itemsHeld >= kLateItems)
            late += (late.empty() ? " " : ", ") + std::to_string(l.leg.index);
    }
    if (result.endingFrame >= 0)
        std::printf("the route takes %d items, the ending from frame %d\n", result.itemsTaken, result.endingFrame);
    else
        std::printf("the route takes %d items and no ending\n", result.itemsTaken);
    std::printf("legs past item %d with tries that hit spikes:%s\n", kLateItems, late.empty() ? " none" : late.c_str());
    if (worst)
        std::printf("worst leg: %s: %d %%\n", describeLeg(worst->leg, rooms).c_str(), landingPercent(*worst));
    std::printf("%s: %zu leg%s, %d under %d %%, expected misses %.2f (shift %d, %d tries, seed %llu)\n",
                routeFile.c_str(), result.legs.size(), result.legs.size() == 1 ? "" : "s", under, kLegLandingNeeded,
                misses, options.shift, options.tries, static_cast<unsigned long long>(options.seed));
    return under == 0 && misses <= kRunMissesAllowed ? 0 : 1;
}

}  // namespace fieldcheck
