/*
 * Builds the JSON for the timing and bands reports. DumpTiming walks every artery and intersection
 * and writes, per intersection, the effective cycle, a ring half per approach, effective greens
 * per movement, through starts, the cycle-sum check and the timing warnings. DumpBands runs
 * ComputeBandSet for both kinds in each direction that an artery does not skip, then reads back
 * the bands stored on its intersections. Float values go through JsonSingle and names through
 * JsonText.
 */
#include "TimingJson.h"

#include "timing/Bands.h"
#include "timing/Offsets.h"
#include "timing/Phasing.h"
#include "timing/TimingChecks.h"

namespace korva {

namespace {

// Writes one object per sequence element, in ring order.
Json DumpRingHalf(const SequenceOfMovements &ring)
{
    Json elements = Json::array();
    for (const TSequenceElement &e : ring)
        elements.push_back(Json {{"Approach", e.Approach},
                                 {"Movement", e.Movement},
                                 {"Kind", e.Kind},
                                 {"Duration", JsonSingle(e.Duration)}});
    return elements;
}

Json DumpIntersectionTiming(const TNetwork &network, const TDiagramArterial &artery,
                            const IntersectionLink &x, const TPreferences &prefs)
{
    // The effective cycle is computed once and passed to every timing call, so all values of one
    // intersection are based on the same cycle.
    const float cycle = EffectiveCycle(network, x);
    Json rings = Json::array();
    Json greens = Json::array();
    Json throughStarts = Json::array();
    // The three arrays are indexed by approach, so rings[a], greens[a][m] and throughStarts[a]
    // line up on the same a.
    for (int a = 0; a < ApproachCount; ++a) {
        rings.push_back(DumpRingHalf(BuildRingHalf(x, a)));
        Json movements = Json::array();
        for (int m = 0; m < MovementCount; ++m)
            movements.push_back(EffectiveGreen(x, cycle, a, m));
        greens.push_back(std::move(movements));
        throughStarts.push_back(JsonSingle(ThroughStart(x, cycle, a, true)));
    }
    std::string sumText;
    // A SplitUnit of 1 sets the second display field; the display settings shape the text that the
    // sum check writes.
    const TSplitDisplay display {prefs.Units.SplitDecimals, prefs.Units.SplitUnit == 1,
                                 prefs.Desktop.BothRingsSumToCycleLength};
    // CheckCycleSum both returns whether the sums hold and fills sumText, and both go into the
    // output.
    const bool sumOk = CheckCycleSum(x, cycle, display, sumText);
    Json warnings = Json::array();
    for (const std::string &warning : TimingWarnings(network, artery, x, prefs))
        warnings.push_back(JsonText(warning));
    return Json {
        {"Name", JsonText(x.IntersectName)},
        {"EffectiveCycle", JsonSingle(cycle)},
        {"RingHalves", std::move(rings)},
        {"CycleSumOK", sumOk},
        {"CycleSumText", JsonText(sumText)},
        {"Warnings", std::move(warnings)},
        {"EffectiveGreen", std::move(greens)},
        {"ThroughStart", std::move(throughStarts)},
        {"EffectiveGreenStart",
         Json::array({EffectiveGreenStart(x, cycle, 0), EffectiveGreenStart(x, cycle, 1)})},
        {"ArterialPhaseStart", JsonSingle(ArterialPhaseStart(x, cycle))},
        {"CrossPhaseStart", JsonSingle(CrossPhaseStart(x, cycle))}};
}

// Computes nothing itself: it copies the bands already stored on each intersection for this kind
// and direction, so ComputeBandSet has to have run for that pair first.
Json DumpBandSet(const TDiagramArterial &artery, int kind, int direction, double frontCut)
{
    Json intersections = Json::array();
    for (const auto &x : artery.intersections()) {
        // kind and direction are each 0 or 1 and index the two-by-two BandSets table.
        const BandSetParmRecord &set =
            x->BandSets[static_cast<std::size_t>(kind)][static_cast<std::size_t>(direction)];
        Json bands = Json::array();
        for (const TBand &b : set.Bands)
            bands.push_back(Json {{"Width", JsonSingle(b.Width)},
                                  {"Start", JsonSingle(b.Start)},
                                  {"Period", JsonSingle(b.Period)},
                                  {"StartsHere", b.StartsHere}});
        intersections.push_back(Json {{"Flags", set.Flags},
                                      {"TravelTime", JsonSingle(set.TravelTime)},
                                      {"Bands", std::move(bands)}});
    }
    return Json {{"Kind", kind},
                 {"Direction", direction},
                 {"FrontCut", frontCut},
                 {"Intersections", std::move(intersections)}};
}

} // namespace

Json DumpTiming(const TNetwork &network, const TPreferences &prefs)
{
    Json arteries = Json::array();
    for (const auto &artery : network.arteries()) {
        Json intersections = Json::array();
        for (const auto &x : artery->intersections())
            intersections.push_back(DumpIntersectionTiming(network, *artery, *x, prefs));
        arteries.push_back(Json {{"Name", JsonText(artery->ArterialParms.DiagramName)},
                                 {"Intersections", std::move(intersections)}});
    }
    return Json {{"Arteries", std::move(arteries)}};
}

Json DumpBands(const TNetwork &network, const TPreferences &prefs)
{
    Json arteries = Json::array();
    for (const auto &artery : network.arteries()) {
        Json sets = Json::array();
        for (int kind = 0; kind < 2; ++kind) {
            for (int direction = 0; direction < 2; ++direction) {
                // The direction equal to OneWay is skipped. With OneWay 1, only direction 0 is
                // written, for both kinds: two sets instead of four.
                if (artery->ArterialParms.OneWay == direction)
                    continue;
                // ComputeBandSet runs before DumpBandSet for the same kind and direction, and its
                // return value becomes the set's FrontCut.
                const double frontCut =
                    ComputeBandSet(network, *artery, direction, kind, prefs.Layout);
                sets.push_back(DumpBandSet(*artery, kind, direction, frontCut));
            }
        }
        arteries.push_back(Json {{"Name", JsonText(artery->ArterialParms.DiagramName)},
                                 {"Sets", std::move(sets)}});
    }
    return Json {{"Arteries", std::move(arteries)}};
}

} // namespace korva
