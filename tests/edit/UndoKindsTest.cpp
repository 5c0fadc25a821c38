/*
 * Tests that every undo kind takes its change back. Each `KindCase` row either calls the editing
 * operation, which records its own entry, or records with `d.record` and then makes the change
 * directly. The one parameterised test runs the row's optional `Prepare` as unrecorded setup. It
 * then snapshots the bytes, link slots and positions, and runs `Change`. It expects exactly one
 * entry with the row's caption and a visible change. After `UndoLast` the list must be empty,
 * slots and positions restored, and every byte restored for `TSame::Stream` rows. The last undo
 * notice must show a bare, disabled undo command.
 */
#include "UndoTestDocument.h"
#include "edit/DownstreamQuestions.h"
#include "edit/LinkIntersections.h"
#include "edit/TripLogDeletion.h"
#include "model/ArteryFlip.h"
#include "model/ArteryLists.h"
#include "model/LinkSlots.h"
#include "timing/CycleChange.h"
#include "timing/LaneGroupEdit.h"
#include "timing/MovementEdit.h"
#include "timing/Offsets.h"

#include <functional>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// What must be as before after the entry is taken back.
enum class TSame {
    Stream, // every byte of the document, trip logs included
    LinksAndLayout, // link slots and network-view positions (the link's timing stays)
};

struct KindCase
{
    std::string Name;
    std::string Caption;
    // What stays changed, or is recomputed rather than restored, by design.
    std::string Kept;
    TSame Same;
    std::function<void(TUndoDocument &)> Change;
    // An unrecorded change made first, part of the state before.
    std::function<void(TUndoDocument &)> Prepare = nullptr;
};

// Lets gtest print a row by its name instead of dumping the struct's bytes.
void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.Name;
}

// Each intersection's `Links`, gathered by `EachOf` in network order so two snapshots compare
// element by element.
auto Slots(const TNetwork &network)
{
    return EachOf(network, [](const IntersectionLink &x) { return x.Links; });
}

// Each intersection's (X, Y) network-view position, in the same order as `Slots`.
auto Positions(const TNetwork &network)
{
    return EachOf(network, [](const IntersectionLink &x) { return std::pair {x.X, x.Y}; });
}

// Builds an edit of approach 0's through movement that reaches all movements and marks three
// items. `Edited` starts as a copy of `Initial` and adds 1.5, 0.5 and 0.5 seconds, so every marked
// item differs and the edit changes the document.
TMovementEdit NetworkWideMovementEdit(const IntersectionLink &x)
{
    TMovementEdit edit;
    edit.Approach = 0;
    edit.Movement = MvThrough;
    edit.Reach = AllMovements;
    edit.Scope = {true, true, true, false};
    edit.Items[MvItemStartUpLostTime] = true;
    edit.Items[MvItemClearanceLostTime] = true;
    edit.Items[MvItemYellow] = true;
    edit.Initial = x.Approaches[0].Movements[MvThrough];
    edit.Edited = edit.Initial;
    edit.Edited.StartUpLostTime += 1.5f;
    edit.Edited.ClearanceLostTime += 0.5f;
    edit.Edited.SplitYellow += 0.5f;
    return edit;
}

// Same pattern for the through lane group with all groups and all items included. Three fields get
// values of 1.25, 3 and 4.
TLaneGroupEdit NetworkWideLaneGroupEdit(const IntersectionLink &x)
{
    TLaneGroupEdit edit;
    edit.Approach = 0;
    edit.Group = LgThrough;
    edit.AllGroups = true;
    edit.Scope = {true, true, true, false};
    edit.includeAll();
    edit.Initial = x.Approaches[0].LaneGroups[LgThrough];
    edit.Edited = edit.Initial;
    edit.Edited.VolumeMultiplier = 1.25f;
    edit.Edited.Grade = 3.0f;
    edit.Edited.HeavyVehicles = 4.0f;
    return edit;
}

// Visits every intersection of every artery, artery by artery.
void EachIntersection(TNetwork &network, const std::function<void(IntersectionLink &)> &f)
{
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            f(*x);
}

// Static, so the rows are built once and outlive every parameterised test that refers to them.
const std::vector<KindCase> &Cases()
{
    using D = TUndoDocument;
    static const std::vector<KindCase> cases = {
        // The whole network.
        {"NetworkOperation", "Network Change", "", TSame::Stream,
         [](D &d) {
             // Scripted answer to the prompter, so the operation runs without a user.
             d.Prompter.Answers = {TAnswer::No};
             ChangeCycleLength(d.Network, 100.0f, d.Prompter, d.Prefs, &d.List);
         }},
        {"RescaleOperation", "Zoom Scale", "", TSame::Stream,
         [](D &d) {
             // Changes both an artery-wide value and each first intersection's distance, so the
             // entry must restore both levels.
             d.record(TUndoKind::RescaleOperation);
             for (const auto &a : d.Network.arteries()) {
                 a->DiagramParms.HScale *= 2.0f;
                 a->intersections().front()->Distance += 100.0f;
             }
         }},
        {"OffsetShiftOperation", "Overall Offset Shift", "", TSame::Stream,
         [](D &d) {
             // This entry carries the shift amount rather than being made through `d.record`. The
             // 10 matches the shift applied to every intersection below.
             TUndoTarget target;
             target.Shift = 10.0;
             d.List.record(TUndoKind::OffsetShiftOperation, std::move(target));
             EachIntersection(d.Network, [&](IntersectionLink &x) {
                 ShiftOffset(x, EffectiveCycle(d.Network, x), 10.0);
             });
         }},
        {"NetworkLayout", "Network Layout", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::NetworkLayout);
             EachIntersection(d.Network, [](IntersectionLink &x) {
                 x.X += 50.0f;
                 // Also marks every intersection as not placed, so the entry must restore Y as
                 // well as X.
                 x.Y = NotPlacedMarker;
             });
         }},
        {"ExtrapolateGPSPositions", "Extrapolate Geographic Coordinates", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::ExtrapolateGPSPositions);
             EachIntersection(d.Network, [](IntersectionLink &x) {
                 // Only intersections with no measurements get one, so the change touches a
                 // subset.
                 if (x.Measurements.empty())
                     x.Measurements.push_back({"guessed", 0.5, 0.5, 0.0});
             });
         }},
        {"EditGPSPositions", "Geographic Coordinates Change", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::EditGPSPositions);
             EachIntersection(d.Network, [](IntersectionLink &x) {
                 x.Measurements.assign(2, {"read", 0.1, 0.2, 3.0});
             });
         }},
        {"EditMovement", "Phase && Movement Change",
         "band offsets and widths recomputed from the restored lost times", TSame::Stream,
         [](D &d) {
             ApplyMovementEdit(d.Network, d.artery(1), d.at(1, 1),
                               NetworkWideMovementEdit(d.at(1, 1)), &d.List);
         }},
        {"EditLaneGroup", "Lane Group Change", "", TSame::Stream,
         [](D &d) {
             ApplyLaneGroupEdit(d.Network, d.artery(1), d.at(1, 1),
                                NetworkWideLaneGroupEdit(d.at(1, 1)), &d.List);
         }},
        {"ScaleSpeeds", "Speed Scale", "", TSame::Stream,
         [](D &d) {
             d.Prompter.Answers = {TAnswer::Yes};
             RescaleForCycle(d.Network, 1, 3, 0.8, d.Prompter, &d.List);
         }},
        {"ResetDistances", "Distances Recalculation", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::ResetDistances);
             EachIntersection(d.Network, [](IntersectionLink &x) { x.Distance += 33.0f; });
         }},
        // One artery.
        {"AddDiagram", "New Diagram", "", TSame::Stream,
         [](D &d) {
             // Scripted choice for the question `AddArtery` asks.
             d.Prompter.ChoiceAnswers = {3};
             AddArtery(d.Network, d.Prefs, d.Prompter, true, ApproximateTextWidthInches, &d.List);
         }},
        {"DeleteDiagram", "Delete Diagram", "", TSame::Stream,
         [](D &d) {
             DeleteArtery(d.Network, 2, &d.List);
         }},
        {"EditDiagram", "Diagram Change", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::EditDiagram, 1);
             d.artery(1).DiagramParms.Height = 4.0f;
             d.artery(1).DiagramParms.Fonts[TitleFont].FontSize = 20;
             d.artery(1).ArterialParms.DiagramName = "Changed";
             d.artery(1).ArterialParms.FeetPerVehicle = 22.0f;
         }},
        {"PageDiagram", "Diagram Page Change", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::PageDiagram, 2);
             d.at(2, 1).Distance = 2500.0f;
         }},
        {"RenameDiagram", "Diagram Rename", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::RenameDiagram, 3);
             d.artery(3).ArterialParms.DiagramName = "Main Street";
         }},
        {"FlipOrientation", "Orientation Flip", "", TSame::Stream,
         [](D &d) { FlipOrientation(d.Network, d.artery(2), &d.List); },
         [](D &d) {
             MergeRings(d.Network, d.at(2, 1), d.at(1, 3), LinkEverything);
             d.artery(2).ArterialParms.OneWay = 0;
             d.at(2, 2).Approaches[0].PedPhaseSeq = 1;
             d.at(2, 2).Approaches[1].Movements[MvPedestrian].Split = 9.0f;
         }},
        {"ToggleDgmType", "Diagram Type Toggle", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::ToggleDgmType, 1);
             d.artery(1).DiagramParms.DiagramType = DtTimeLocation;
             d.at(1, 1).Distance = 50.0f;
         }},
        {"ShowFlow", "Show Flow Change", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::ShowFlow, 1, 0, 1);
             d.artery(1).ArterialParms.ShowFlowCycle[1] = SfNo;
         }},
        {"EditDgmAnnotationChange", "Annotation Change", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::EditDgmAnnotation, 1, 0, 1);
             d.artery(1).Annotations[1].RichText = "{\\rtf1 edited}";
             d.artery(1).Annotations[1].Width = 99;
         }},
        {"EditDgmAnnotationDelete", "Annotation Delete", "", TSame::Stream,
         [](D &d) {
             // A delete target for annotation 0 of artery 1, recorded before the annotation is
             // erased.
             TUndoTarget target;
             target.Artery = 1;
             target.Which = 0;
             target.Delete = true;
             d.List.record(TUndoKind::EditDgmAnnotation, std::move(target));
             auto &notes = d.artery(1).Annotations;
             notes.erase(notes.begin());
         }},
        {"AddDgmAnnotation", "New Annotation", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::AddDgmAnnotation, 1);
             d.artery(1).Annotations.emplace_back();
         }},
        {"OptimizeDgm", "Optimization", "band offsets recomputed from the restored timing",
         TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::OptimizeDgm, 2);
             for (const auto &x : d.artery(2).intersections()) {
                 x->Offset = 50.0f;
                 x->Approaches[1].LeftPhaseSeq = LpLag;
                 x->Approaches[2].PedPhaseSeq = 0;
                 // Band offsets are recomputed after the timing changes, so undo must also bring
                 // back the old band offsets.
                 ResetBandOffsets(*x, EffectiveCycle(d.Network, *x), 0);
             }
         }},
        {"FineTuneDgm", "Fine Tuning", "band offsets recomputed from the restored timing",
         TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::FineTuneDgm, 3);
             d.at(3, 2).Offset = 12.0f;
         }},
        // One intersection.
        {"EditIntersection", "Intersection Change", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::EditIntersection, 1, 2);
             IntersectionLink &x = d.at(1, 2);
             x.IntersectName = "Elm";
             x.Offset = 61.0f;
             x.Approaches[2].Movements[MvThrough].Split = 40.0f;
             x.Measurements.clear();
             // Neighbouring intersections (1,3) and (1,1) also change, and the entry recorded for
             // (1,2) must still restore every byte.
             d.at(1, 3).Approaches[0].Speed = 44.0f;
             d.at(1, 1).Approaches[1].Speed = 21.0f;
         }},
        {"DeleteIntersection", "Intersection Change", "", TSame::Stream,
         [](D &d) {
             DeleteIntersection(d.Network, d.artery(1), 2, d.Prefs, d.Prompter,
                                ApproximateTextWidthInches, &d.List);
         }},
        {"EditIntersectionGPSPosition", "Geographic Coordinates Change", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::EditIntersectionGPSPosition, 2, 1);
             d.at(2, 1).Measurements.assign(3, {"gps", 0.3, 0.4, 1.0});
         }},
        {"InsertIntersection", "New Intersection", "", TSame::Stream,
         [](D &d) {
             InsertIntersection(d.Network, d.artery(1), 2, d.Prefs, &d.List);
         }},
        {"PasteIntersection", "New Intersection", "", TSame::Stream,
         [](D &d) {
             PasteIntersection(d.Network, &d.artery(2), nullptr, CopyIntersection(d.at(3, 3)),
                               d.Prefs, d.Prompter, ApproximateTextWidthInches, &d.List);
         }},
        {"RenameIntersection", "Intersection Rename", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::RenameIntersection, 3, 4);
             d.at(3, 4).IntersectName = "Oak";
         }},
        {"LinkEverything", "Intersection Link", "timing copied by the link", TSame::LinksAndLayout,
         [](D &d) {
             LinkIntersections(d.Network, d.Prefs, d.Prompter, &d.artery(1), &d.at(1, 2),
                               &d.artery(2), &d.at(2, 3), LinkEverything, &d.List);
         }},
        {"LinkAllTimings", "Intersection Link", "timing copied by the link", TSame::LinksAndLayout,
         [](D &d) {
             LinkIntersections(d.Network, d.Prefs, d.Prompter, &d.artery(1), &d.at(1, 3),
                               &d.artery(3), &d.at(3, 2), LinkAllTimings, &d.List);
         }},
        {"LinkOffsetsOnly", "Intersection Link", "", TSame::Stream,
         [](D &d) {
             LinkIntersections(d.Network, d.Prefs, d.Prompter, &d.artery(2), &d.at(2, 4),
                               &d.artery(3), &d.at(3, 1), LinkOffsetsOnly, &d.List);
         }},
        {"BreakLink", "Intersection Link", "", TSame::Stream,
         [](D &d) {
             // Yes confirms the break. `Prepare` first puts (1,4), (3,4) and (2,4) in one
             // offsets-only ring, so there is a link to break.
             d.Prompter.Answers = {TAnswer::Yes};
             BreakLink(d.Network, d.at(1, 4), LinkOffsetsOnly, d.Prompter, &d.List);
         },
         [](D &d) {
             MergeRings(d.Network, d.at(1, 4), d.at(3, 4), LinkOffsetsOnly);
             MergeRings(d.Network, d.at(1, 4), d.at(2, 4), LinkOffsetsOnly);
         }},
        {"Offset", "Offset Shift", "band offsets recomputed from the restored offset",
         TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::Offset, 2, 2);
             d.at(2, 2).Offset = 77.0f;
         }},
        {"PhaseSequence", "Phase Sequence Change",
         "band offsets recomputed from the restored sequences", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::PhaseSequence, 1, 3, 1);
             d.at(1, 3).Approaches[1].LeftPhaseSeq = LpLeadLag;
             d.at(1, 3).Approaches[0].LeftPhaseSeq = LpLag;
         }},
        {"CycleLength", "Cycle Length Change", "band widths recomputed from the restored cycle",
         TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::CycleLength, 3, 3);
             d.at(3, 3).AdjustedCycle = AcDouble;
         }},
        {"OffsetReference", "Offset Reference Point Change",
         "band offsets recomputed from the restored reference", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::OffsetReference, 2, 4);
             d.at(2, 4).OffsetReference = OrEndArterialPhaseGreen;
         }},
        {"BandAction", "Band Action Change", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::BandAction, 1, 1, 1);
             d.at(1, 1).Bands[1][0].BandAction = BATaper;
         }},
        {"DownstreamSpeedAction", "Downstream Speed Change", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::DownstreamSpeedAction, 2, 1, 0);
             // Intersections 2 to 4 of artery 2 all get the new speed, and one entry must cover
             // them.
             for (int i = 2; i <= 4; ++i)
                 d.at(2, i).Approaches[0].Speed = 40.0f;
         }},
        {"DownstreamLanesAction", "Downstream Lanes Change", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::DownstreamLanesAction, 3, 4, 1);
             for (int i = 1; i <= 3; ++i)
                 d.at(3, i).Approaches[1].LaneGroups[LgThrough].NumOfLanes = 4;
         }},
        {"DownstreamBandAction", "Downstream Band Action Change", "", TSame::Stream,
         [](D &d) {
             d.Prompter.Answers = {TAnswer::Yes};
             PropagateBandAction(d.Network, d.at(1, 2), 0, d.Prompter, &d.List);
         },
         [](D &d) {
             // Gives (1,2) a Clip action, so propagating it downstream changes other
             // intersections.
             d.at(1, 2).Bands[0][0].BandAction = BAClip;
         }},
        {"QueueLaneGroup", "Queue Lane Group Change", "", TSame::Stream,
         [](D &d) {
             d.Prompter.Answers = {TAnswer::Yes};
             PropagateQueueLaneGroup(d.Network, d.at(2, 3), 1, d.Prompter, &d.List);
         },
         [](D &d) {
             // Gives (2,3) a queue lane group to propagate.
             d.at(2, 3).Approaches[1].ShowQueue = 3;
         }},
        {"NetworkMove", "Network Drag", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::NetworkMove, 1, 1);
             d.at(1, 1).X = 999.0f;
             d.at(1, 1).Y = -5.0f;
         }},
        // One trip log.
        {"DeleteTripLog", "Delete Trip Log", "", TSame::Stream,
         [](D &d) {
             DeleteTripLogs(d.Network, {0}, &d.List);
         }},
        {"FilterTripLog", "Filter Trip Log", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::FilterTripLog, 0, 0, 1);
             // Cuts log 1 to five points, so undo must restore the dropped points.
             d.Network.TripLogs.at(1).Points.resize(5);
         }},
        {"RenameTripLog", "Trip Log Rename", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::RenameTripLog, 0, 0, 0);
             d.Network.TripLogs.at(0).Header.Name = "Noon run";
         }},
        {"ChangeTripLog", "Trip Log Change", "", TSame::Stream,
         [](D &d) {
             d.record(TUndoKind::ChangeTripLog, 0, 0, 1);
             TTripLogHeader &h = d.Network.TripLogs.at(1).Header;
             h.TimeShift = 4.5f;
             h.Color = 0x00FF0000;
             h.Type = TripAfter;
             h.Name = "Shifted";
         }},
    };
    return cases;
}

class UndoKinds : public ::testing::TestWithParam<KindCase>
{
};

// Records through the operation (or records and then makes the change the
// entry takes back), takes the entry back and compares with before.
TEST_P(UndoKinds, TakesTheChangeBack)
{
    const KindCase &c = GetParam();
    TUndoDocument d;
    // Runs before the snapshots, so its changes count as the state before.
    if (c.Prepare)
        c.Prepare(d);
    const std::vector<std::uint8_t> before = Stream(d.Network);
    const auto slots = Slots(d.Network);
    const auto positions = Positions(d.Network);

    c.Change(d);
    // Asserted, because a missing or extra entry would make the undo checks meaningless.
    ASSERT_EQ(d.List.size(), 1u);
    EXPECT_EQ(d.List.newest()->Caption(), c.Caption);
    // The undo command text is "&Undo " followed by the newest entry's caption.
    EXPECT_EQ(d.List.CommandText(), "&Undo " + c.Caption);
    if (c.Same == TSame::Stream) {
        ASSERT_NE(Stream(d.Network), before) << "the change changed nothing";
    } else {
        // Rows that keep copied timing need only a change in links or positions.
        ASSERT_TRUE(Slots(d.Network) != slots || Positions(d.Network) != positions);
    }

    d.List.UndoLast();
    // The single entry is consumed by the undo.
    EXPECT_TRUE(d.List.empty());
    EXPECT_EQ(Slots(d.Network), slots);
    EXPECT_EQ(Positions(d.Network), positions);
    if (c.Same == TSame::Stream) {
        // `Kept` only labels the failure message. Rows that name a recomputed value still demand
        // every byte back.
        EXPECT_EQ(Stream(d.Network), before)
            << "kept by design: " << c.Kept << Differences(Stream(d.Network), before);
    }
    // With the list empty, the last notice gives a bare "&Undo " caption and a disabled command.
    EXPECT_EQ(d.Notices.UndoCaptions.back(), "&Undo ");
    EXPECT_FALSE(d.Notices.UndoEnabled.back());
}

// Rows are named by `Name`, so names must be unique and consist of letters only.
INSTANTIATE_TEST_SUITE_P(EveryKind, UndoKinds, ::testing::ValuesIn(Cases()),
                         [](const auto &info) { return info.param.Name; });

} // namespace
} // namespace korva::test
