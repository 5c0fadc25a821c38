/*
 * Editing operations on arteries and their intersections: adding, deleting and moving arteries,
 * inserting and deleting intersections, and copying and pasting one through a byte form. Every
 * change keeps the numbers other records use consistent through the renumbering helpers. Touch
 * then marks links stale and the network modified. The copied form is the intersection record, a
 * 4-byte measurement count and the measurements. Paste reads it back, inserts a fresh intersection
 * and overwrites its record while keeping its own link slots.
 */
#include "ArteryLists.h"

#include "Defaults.h"
#include "LinkSlots.h"
#include "Scales.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace korva {

namespace {

void Touch(TNetwork &network)
{
    network.LinksStale = true;
    network.Modified = true;
}

void RescaleWhenAutomatic(TDiagramArterial &artery, const TPreferences &prefs,
                          const TTextWidthInches &textWidth)
{
    if (artery.DiagramParms.AutoHScale)
        RecomputeHorizontalScale(artery, prefs, textWidth);
}

// An intersection that became the first (direction 0) or the last
// (direction 1) of its artery continues the bands running through it.
void BecomeEnd(IntersectionLink &x, int direction)
{
    // The intersection's own band entry for that direction keeps a stop and otherwise continues;
    // the entry for the other direction always continues.
    std::uint8_t &own = x.Bands[static_cast<std::size_t>(direction)][0].BandAction;
    if (own != BAStop)
        own = BAContinue;
    x.Bands[static_cast<std::size_t>(1 - direction)][0].BandAction = BAContinue;
}

} // namespace

TChoice NumberOfIntersectionsChoice()
{
    TChoice choice;
    choice.Title = "Number of Intersections";
    choice.Text = "How many intersections does the new artery have?";
    choice.GroupCaption = "Intersections";
    // Option index equals the count it names, so the default index 2 offers two intersections.
    for (int n = 0; n <= MaxNewIntersections; ++n)
        choice.Options.push_back(std::to_string(n));
    choice.DefaultIndex = 2;
    return choice;
}

TDiagramArterial &AddArtery(TNetwork &network, const TPreferences &prefs, TPrompter &prompter,
                            bool askCount, const TTextWidthInches &textWidth,
                            TUndoRecorder *recorder)
{
    TDiagramArterial &artery = NewArtery(network, prefs);
    Touch(network);
    if (askCount) {
        const int count = prompter.choose(NumberOfIntersectionsChoice());
        // Answers 0 and 1 add nothing to the artery NewArtery created.
        if (count >= 2)
            AddNewIntersections(network, artery, count, prefs, textWidth);
    }
    // Recorded after the artery exists, since the undo target must name it.
    RecordUndo(recorder, TUndoKind::AddDiagram, UndoTargetOf(network, artery));
    return artery;
}

bool DeleteArtery(TNetwork &network, int artery, TUndoRecorder *recorder)
{
    // Numbers are 1-based, and the only artery of a network cannot be deleted.
    if (artery < 1 || artery > ArteryCount(network) || ArteryCount(network) == 1)
        return false;
    RecordUndo(recorder, TUndoKind::DeleteDiagram,
               UndoTargetOf(network, *ArteryByNumber(network, artery)));
    // References are renumbered while the artery is still in the list, before it is taken out.
    RenumberForDeletedArtery(network, artery);
    network.takeArtery(static_cast<std::size_t>(artery - 1));
    Touch(network);
    return true;
}

bool MoveArtery(TNetwork &network, int from, int to)
{
    const int count = ArteryCount(network);
    if (from < 1 || from > count || to < 1 || to > count)
        return false;
    if (from == to)
        return true;
    // The new number of every old one.
    std::vector<int> newNumber(static_cast<std::size_t>(count));
    // Moving 1 to 3 of 4 gives 1 to 3, 2 to 1, 3 to 2 and 4 to 4.
    for (int old = 1; old <= count; ++old) {
        int n = old;
        if (old == from)
            n = to;
        else if (from < to && old > from && old <= to)
            n = old - 1;
        else if (to < from && old >= to && old < from)
            n = old + 1;
        newNumber[static_cast<std::size_t>(old - 1)] = n;
    }
    RenumberArteries(network, newNumber);

    std::vector<std::unique_ptr<TDiagramArterial>> arteries(static_cast<std::size_t>(count));
    // Taking from the end keeps the lower indices valid; each artery lands in the slot of its new
    // number, and appending in slot order rebuilds the list.
    for (int old = count; old >= 1; --old)
        arteries[static_cast<std::size_t>(newNumber[static_cast<std::size_t>(old - 1)] - 1)] =
            network.takeArtery(static_cast<std::size_t>(old - 1));
    for (auto &artery : arteries)
        network.appendArtery(std::move(artery));
    Touch(network);
    return true;
}

IntersectionLink &InsertIntersection(TNetwork &network, TDiagramArterial &artery, int position,
                                     const TPreferences &prefs, TUndoRecorder *recorder)
{
    // Out-of-range positions are clamped: with 4 intersections, 9 becomes 5, an append.
    position = std::clamp(position, 1, IntersectionCount(artery) + 1);
    // Numbers at and after the position move up one before the new intersection takes that number.
    ShiftIntersectionNumbers(network, ArteryNumber(network, &artery), position, +1);
    IntersectionLink &added = artery.insertIntersection(
        static_cast<std::size_t>(position - 1), NewIntersection(network, artery, position, prefs));
    Touch(network);
    RecordUndo(recorder, TUndoKind::AddIntersection, UndoTargetOf(network, added));
    return added;
}

bool DeleteIntersection(TNetwork &network, TDiagramArterial &artery, int position,
                        const TPreferences &prefs, TPrompter &prompter,
                        const TTextWidthInches &textWidth, TUndoRecorder *recorder)
{
    const int count = IntersectionCount(artery);
    // An artery keeps at least two intersections; the user sees an error instead.
    if (count <= 2) {
        prompter.ask(TMessageKind::Error, TooFewIntersectionsText, BtnOk | BtnHelp);
        return false;
    }
    IntersectionLink *deleted = IntersectionByNumber(artery, position);
    if (!deleted)
        return false;
    TUndoTarget target = UndoTargetOf(network, *deleted);
    target.Delete = true;
    RecordUndo(recorder, TUndoKind::EditIntersection, std::move(target));
    LeaveAllRings(network, *deleted);
    // A middle intersection's distance is added to the next one's, so 300 and 200 become 500.
    if (position != 1 && position != count)
        IntersectionByNumber(artery, position + 1)->Distance += deleted->Distance;
    artery.takeIntersection(static_cast<std::size_t>(position - 1));
    ShiftIntersectionNumbers(network, ArteryNumber(network, &artery), position, -1);
    Touch(network);

    const int left = count - 1;
    // After deleting the first or one of the last two positions, the scale is recomputed if
    // automatic and the intersection now at that end continues the bands.
    if (position == 1 || position >= left) {
        RescaleWhenAutomatic(artery, prefs, textWidth);
        if (position == 1)
            BecomeEnd(*IntersectionByNumber(artery, 1), 0);
        else
            BecomeEnd(*IntersectionByNumber(artery, left), 1);
    }
    return true;
}

std::vector<std::uint8_t> CopyIntersection(const IntersectionLink &intersection)
{
    const auto count = static_cast<std::int32_t>(intersection.Measurements.size());
    std::vector<std::uint8_t> bytes(IntersectionRecord::Size + 4
                                    + static_cast<std::size_t>(count)
                                        * TGPSPositionMeasurement::Size);
    Encode(static_cast<const IntersectionRecord &>(intersection), bytes.data());
    // The count is copied in native byte order, as ReadClipboardForm reads it.
    std::memcpy(bytes.data() + IntersectionRecord::Size, &count, 4);
    std::uint8_t *at = bytes.data() + IntersectionRecord::Size + 4;
    for (const TGPSPositionMeasurement &m : intersection.Measurements) {
        Encode(m, at);
        at += TGPSPositionMeasurement::Size;
    }
    return bytes;
}

namespace {

// The record and measurements of a clipboard form; false unless it is whole.
bool ReadClipboardForm(const std::vector<std::uint8_t> &bytes, IntersectionRecord &record,
                       std::vector<TGPSPositionMeasurement> &measurements)
{
    if (bytes.size() < IntersectionRecord::Size + 4)
        return false;
    std::int32_t count = 0;
    std::memcpy(&count, bytes.data() + IntersectionRecord::Size, 4);
    const std::size_t rest = bytes.size() - IntersectionRecord::Size - 4;
    // The count is compared with the bytes left by division, so no multiplication can overflow;
    // negative counts are refused, while extra trailing bytes are accepted.
    if (count < 0 || rest / TGPSPositionMeasurement::Size < static_cast<std::size_t>(count))
        return false;
    Decode(bytes.data(), record);
    const std::uint8_t *at = bytes.data() + IntersectionRecord::Size + 4;
    for (std::int32_t i = 0; i < count; ++i, at += TGPSPositionMeasurement::Size)
        measurements.push_back(DecodePositionMeasurement(at));
    return true;
}

} // namespace

IntersectionLink *PasteIntersection(TNetwork &network, TDiagramArterial *artery,
                                    const IntersectionLink *after,
                                    const std::vector<std::uint8_t> &bytes,
                                    const TPreferences &prefs, TPrompter &prompter,
                                    const TTextWidthInches &textWidth, TUndoRecorder *recorder)
{
    if (!artery) {
        prompter.ask(TMessageKind::Warning, NoArteryToPasteText, BtnOk);
        return nullptr;
    }
    IntersectionRecord record;
    std::vector<TGPSPositionMeasurement> measurements;
    if (!ReadClipboardForm(bytes, record, measurements))
        return nullptr;

    // With no intersection to follow, the paste goes first.
    const int position = after ? IntersectionNumber(*artery, after) + 1 : 1;
    IntersectionLink &pasted = InsertIntersection(network, *artery, position, prefs, recorder);
    // The record copy brings the source's link slots, so the fresh intersection's own slots are
    // saved and restored around it.
    const std::array<LinkRef, LinkKindCount> self = pasted.Links;
    static_cast<IntersectionRecord &>(pasted) = record;
    pasted.Measurements = std::move(measurements);
    pasted.Links = self;
    pasted.X = NotPlacedMarker;
    pasted.Y = NotPlacedMarker;

    const int count = IntersectionCount(*artery);
    // The former first intersection gets a distance of 500, and the pasted one continues the
    // direction-0 bands.
    if (position == 1) {
        if (IntersectionLink *next = IntersectionByNumber(*artery, 2))
            next->Distance = 500.0f;
        pasted.Bands[0][0].BandAction = BAContinue;
    }
    // count includes the paste, so this holds when it went last.
    if (position == count)
        pasted.Bands[1][0].BandAction = BAContinue;
    RescaleWhenAutomatic(*artery, prefs, textWidth);
    return &pasted;
}

} // namespace korva
