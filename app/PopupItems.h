#pragma once

// What the diagram popup menu shows for an artery and its selected
// intersection: captions, checks, enabled and visible items. Plain C++; the
// menu itself is built from it when the popup is about to show.

#include "CommandState.h"
#include "edit/PopupCommands.h"
#include "model/Network.h"

#include <array>
#include <string>
#include <vector>

namespace korva {

struct TPopupChoice
{
    std::string Caption;
    int Value = 0; // the value the item sets (unused for phase sequences)
    TPhasePair Sequences {}; // for phase sequences
    bool Checked = false;
    bool Enabled = true;
};

struct TPopupSubmenu
{
    std::string Caption;
    bool Enabled = true;
    bool Visible = true;
    std::vector<TPopupChoice> Items;
};

struct TPopupItems
{
    TPopupSubmenu DiagramType;
    bool CreateAnnotationEnabled = false;
    bool CreateAnnotationVisible = true;
    std::array<TPopupSubmenu, 2> Flow;
    std::array<TPopupSubmenu, 2> Band;
    std::array<TPopupSubmenu, 2> Queue;
    TPopupSubmenu CycleLength;
    TPopupSubmenu OffsetReference;
    TPopupSubmenu PhaseSequence; // arterial approaches 0 and 1
    TPopupSubmenu SideStreetPhase; // approaches 2 and 3
    // The check item showing the window's runs folded on the cycle (its
    // check is the window's).
    TPopupChoice FoldRuns;
};

// The popup of an artery's window. flags are the command flags of the
// moment (with the popup not yet open); selected is the window's selected
// intersection or null; the texts read as the drive rule has them.
TPopupItems PreparePopup(const TNetwork &network, const TDiagramArterial &artery,
                         const IntersectionLink *selected, const TCommandFlags &flags,
                         int driveRule);

// The compass name of approach d: the selected intersection's own, else the
// artery's.
std::string PopupBoundName(const TDiagramArterial &artery, const IntersectionLink *selected,
                           int direction);

} // namespace korva
