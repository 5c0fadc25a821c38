#pragma once

// Which commands can be chosen, which are checked and which own their key,
// as one function of what the main window holds at the moment. Plain C++,
// so the rules are tested without windows.

#include "CommandTable.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

namespace korva {

class TNetwork;
class TDiagramArterial;
class IntersectionLink;

// The kind of the active child window.
enum class TChildKind : std::uint8_t { None, Diagram, Outline, NetworkView, TripPlot, Other };

// The in-place annotation editor, as it reports itself.
struct TAnnotationEditorState
{
    bool Visible = false;
    bool Focused = false;
    bool HasSelection = false;
    bool CanPaste = false;
    bool CanUndo = false;
    bool CanRedo = false;
};

struct TCommandSnapshot
{
    // The document
    bool Net = false; // an artery exists
    bool Empty = true; // no artery, or one without intersections
    bool UndoAvailable = false;
    int TimingPlanCount = 0; // UTDF timing plans loaded
    bool TripLogsAttached = false; // to the current artery

    // The windows
    int ChildCount = 0;
    TChildKind ActiveChild = TChildKind::None;
    bool CanPageBack = false;
    bool CanPageForward = false;
    bool ToolbarShown = true;
    bool StatusBarShown = true;
    bool HintsShown = true;

    // The clipboard
    bool ClipboardText = false;
    bool ClipboardDiagram = false;
    bool ClipboardTemplate = false;
    bool ClipboardIntersection = false;

    // The current intersection (of the active diagram window, the outline
    // or the network view).
    bool IntersectionSelected = false;

    // The active diagram window
    bool Diagram = false; // there is one
    std::uint8_t DiagramType = 0;
    std::uint8_t OneWay = 2; // the direction without traffic; 2 for two-way
    bool DiagramFocus = false; // it has the keyboard focus
    bool PopupOpen = false; // its popup menu is shown
    bool AnnotationSelected = false;
    bool AnnotationTransparent = false;
    TAnnotationEditorState Editor;
    // Its selected intersection (only while selected in that window)
    bool DiagramIntersection = false;
    bool OnOtherArtery = false; // a linked copy lies on another artery
    std::array<bool, 2> FirstInDirection {}; // it is direction d's first intersection
    std::array<bool, 2> PairHasLeftPhase {}; // approaches 0/1 and 2/3
};

struct TCommandFlags
{
    std::bitset<CommandCount> Enabled;
    std::bitset<CommandCount> Checked;
    std::bitset<CommandCount> Visible;
    // The command's key is bound to it (at most one enabled command per key).
    std::bitset<CommandCount> OwnsKey;

    bool enabled(TCommand c) const { return Enabled.test(static_cast<std::size_t>(c)); }
    bool checked(TCommand c) const { return Checked.test(static_cast<std::size_t>(c)); }
    bool visible(TCommand c) const { return Visible.test(static_cast<std::size_t>(c)); }
    bool ownsKey(TCommand c) const { return OwnsKey.test(static_cast<std::size_t>(c)); }
};

TCommandFlags CommandFlags(const TCommandSnapshot &state);

// No artery, or one without intersections, and no trip logs: nothing a
// user would miss when it closes.
bool DocumentIsEmpty(const TNetwork &network);

// The part of the snapshot read from the document and the active diagram's
// selection: Net, Empty, and the diagram and intersection fields.
void SnapshotDocument(TCommandSnapshot &state, const TNetwork &network,
                      const TDiagramArterial *activeArtery, const IntersectionLink *selected);

// The enabled commands that own a key, by key text; a key listed twice
// would reach neither command.
std::vector<std::pair<std::string_view, TCommand>> BoundKeys(const TCommandFlags &flags);

} // namespace korva
