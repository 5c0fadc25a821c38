// Applying an intersection edit in a large document: 100 arteries of 40
// intersections, where every intersection of the first artery is tied by
// "Everything" links to its copies on arteries 2 to 4. The edit changes the
// offset, a design speed, the through lanes and a through band action at the
// first intersection, and every question is answered Yes. The lane group and
// movement parameters opened from the editor change every lane group or
// movement of the network at once.

#include "QuietPrompter.h"
#include "edit/EditIntersection.h"
#include "edit/IntersectionBulkEdits.h"
#include "edit/LinkIntersections.h"
#include "edit/LinkedCopies.h"
#include "edit/UndoList.h"
#include "model/Defaults.h"

#include <benchmark/benchmark.h>

namespace {

using namespace korva;

using bench::TYesPrompter;

struct TLinkedDocument
{
    TNetwork Network;
    TPreferences Prefs;
    TYesPrompter Prompter;
    TUndoList List {TUndoContext {Network, Prefs, &Prompter, nullptr}};

    TLinkedDocument()
    {
        Network.Parameters.CycleLength = 100.0f;
        const std::uint8_t directions[] = {DirEast, DirNorth, DirWest, DirSouth};
        for (int a = 0; a < 100; ++a) {
            TDiagramArterial &artery = NewArtery(Network, Prefs);
            artery.ArterialParms.ForwardDirection = directions[a % 4];
            AddNewIntersections(Network, artery, 40, Prefs);
        }
        for (int i = 1; i <= 40; ++i) {
            for (int a = 2; a <= 4; ++a)
                MergeRings(Network, at(1, i), at(a, i), LinkEverything);
            PropagateLinked(Network, Prefs, at(1, i));
        }
    }

    IntersectionLink &at(int a, int i)
    {
        return *IntersectionByNumber(*ArteryByNumber(Network, a), i);
    }
};

TLinkedDocument &Document()
{
    static TLinkedDocument document;
    return document;
}

TBulkEditScope Everywhere()
{
    TBulkEditScope scope;
    scope.AllApproaches = true;
    scope.AllIntersections = true;
    scope.AllArteries = true;
    return scope;
}

void BM_ApplyIntersectionEdit(benchmark::State &state)
{
    TLinkedDocument &d = Document();
    const TEditIntersectionContext context {d.Network, d.Prefs, d.Prompter, &d.List, nullptr};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool odd = ++n % 2 != 0;
        TIntersectionWorkingCopy copy(d.Network, d.at(1, 1), d.Prefs, d.Prompter);
        copy.enterValue({TEditField::Offset}, odd ? 30.0 : 10.0);
        copy.enterValue({TEditField::Speed, 0}, odd ? 35.0 : 30.0);
        copy.enterValue({TEditField::NumLanes, 0, LgThrough}, odd ? 3.0 : 2.0);
        copy.chooseBandAction(0, 0, odd ? BAStop : BAStart);
        state.ResumeTiming();
        ApplyIntersectionEdit(context, copy);
    }
}
BENCHMARK(BM_ApplyIntersectionEdit)->Unit(benchmark::kMillisecond);

// Every lane group or movement of the network, all items, with its undo
// step and the linked copies; odd rounds set one value, even rounds the other.
template<class Edit, class Vary, class Run>
void NetworkEdit(benchmark::State &state, Edit edit, Vary vary, Run run)
{
    TLinkedDocument &d = Document();
    const TEditIntersectionContext context {d.Network, d.Prefs, d.Prompter, &d.List, nullptr};
    TIntersectionWorkingCopy copy(d.Network, d.at(1, 1), d.Prefs, d.Prompter);
    edit.Scope = Everywhere();
    edit.includeAll();
    int n = 0;
    for (auto _ : state) {
        edit.Edited = edit.Initial;
        vary(edit.Edited, ++n % 2 != 0);
        run(context, copy, edit);
    }
}

void BM_NetworkLaneGroupEdit(benchmark::State &state)
{
    TLaneGroupEdit edit;
    edit.AllGroups = true;
    edit.Initial = Document().at(1, 1).Approaches[0].LaneGroups[LgThrough];
    NetworkEdit(
        state, edit,
        [](LaneGroupRecord &group, bool odd) {
            group.AverageWidth = odd ? 11.0f : 12.0f;
            group.PeakHourFactor = odd ? 0.9f : 0.95f;
        },
        EditLaneGroupsFromEditor);
}
BENCHMARK(BM_NetworkLaneGroupEdit)->Unit(benchmark::kMillisecond);

void BM_NetworkMovementEdit(benchmark::State &state)
{
    TMovementEdit edit;
    edit.Reach = AllMovements;
    edit.Initial = Document().at(1, 1).Approaches[0].Movements[MvThrough];
    NetworkEdit(
        state, edit,
        [](MovementRecord &movement, bool odd) {
            movement.StartUpLostTime = odd ? 2.5f : 3.0f;
            movement.SplitYellow = odd ? 3.5f : 3.0f;
        },
        EditMovementsFromEditor);
}
BENCHMARK(BM_NetworkMovementEdit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
