/*
 * Works out, without touching any widget, the state of each diagram popup submenu for one artery.
 * PreparePopup ignores a selected intersection that belongs to another artery. It fills most
 * submenus through Choices, which makes one item per value numbered from 0 and checks the current
 * one, and fills the phase menus through PhaseMenu; enabled and visible states come from the
 * command flags. When there is no valid intersection, the per-intersection menus get -1 as
 * current, so nothing is checked, and the phase menus stay empty. Choices passes its captions
 * through DriveRuleText.
 */
#include "PopupItems.h"

#include "edit/DownstreamQuestions.h"
#include "model/DriveRule.h"
#include "model/Enums.h"

#include <cstdio>

namespace korva {

namespace {

using C = TCommand;

// Gives an empty string for an id with no text, so a missing enum text produces a blank caption.
std::string EnumName(int id)
{
    const auto text = EnumText(id);
    return text ? std::string(*text) : std::string();
}

// snprintf cuts the text off at 63 characters and keeps it terminated.
std::string Formatted(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// One item per value, the current one checked.
TPopupSubmenu Choices(std::string caption, const std::vector<std::string> &names, int current,
                      int driveRule)
{
    TPopupSubmenu menu;
    menu.Caption = DriveRuleText(caption, driveRule);
    // Item values equal positions in names, so current must be an index; -1, or any value outside
    // the list, leaves every item unchecked.
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        TPopupChoice choice;
        choice.Caption = DriveRuleText(names[static_cast<std::size_t>(i)], driveRule);
        choice.Value = i;
        choice.Checked = i == current;
        menu.Items.push_back(std::move(choice));
    }
    return menu;
}

std::vector<std::string> EnumNames(int id, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(EnumName(id + i));
    return names;
}

TPopupSubmenu PhaseMenu(std::string caption, const IntersectionLink *x, int pair, bool enabled)
{
    TPopupSubmenu menu;
    menu.Caption = std::move(caption);
    menu.Enabled = enabled;
    // Without an intersection the menu keeps its caption and enabled state but has no items.
    if (!x)
        return menu;
    const TPhasePair current = PhasePairOf(*x, pair);
    for (TPhaseChoice &choice : PhaseSequenceChoices(*x, pair)) {
        TPopupChoice item;
        item.Caption = std::move(choice.Caption);
        item.Sequences = choice.Sequences;
        // An item is checked when its sequence pair equals the intersection's current pair.
        item.Checked = choice.Sequences == current;
        menu.Items.push_back(std::move(item));
    }
    return menu;
}

void DirectionMenus(TPopupItems &items, const TDiagramArterial &artery, const IntersectionLink *x,
                    const TCommandFlags &flags, int driveRule)
{
    const C flows[2] = {C::PopupForwardFlow, C::PopupReverseFlow};
    const C bands[2] = {C::PopupForwardBand, C::PopupReverseBand};
    const C queues[2] = {C::PopupForwardQueue, C::PopupReverseQueue};
    // Flow item values index these names and are compared with ShowFlowCycle[d].
    static const std::vector<std::string> flowNames = {"All", "Alternating", "Alternate 2", "No"};
    std::vector<std::string> queueNames;
    for (int q = 0; q < 4; ++q)
        queueNames.push_back(QueueLaneGroupName(q));
    // Band item values are offsets from BandActionTextsId and are compared with the BandAction of
    // the direction's first band.
    const std::vector<std::string> actionNames = EnumNames(BandActionTextsId, 7);

    // d 0 and 1 select the forward and reverse commands from the arrays above and fill Flow, Band
    // and Queue at the same index.
    for (std::size_t d = 0; d < 2; ++d) {
        const std::string bound = PopupBoundName(artery, x, static_cast<int>(d)) + "-bound";
        TPopupSubmenu &flow = items.Flow[d];
        flow =
            Choices(bound + " Flow", flowNames, artery.ArterialParms.ShowFlowCycle[d], driveRule);
        flow.Enabled = flags.enabled(flows[d]);
        flow.Visible = flags.visible(flows[d]);

        TPopupSubmenu &band = items.Band[d];
        band = Choices("&" + bound + " Band", actionNames, x ? x->Bands[d][0].BandAction : -1,
                       driveRule);
        band.Enabled = flags.enabled(bands[d]);
        band.Visible = flags.visible(bands[d]);
        // At the first intersection in a direction, only Start and Stop stay enabled; the other
        // band actions are shown greyed out.
        if (x && IsFirstInDirection(*x, static_cast<int>(d)))
            for (TPopupChoice &choice : band.Items)
                choice.Enabled = choice.Value == BAStart || choice.Value == BAStop;

        TPopupSubmenu &queue = items.Queue[d];
        queue = Choices("&" + bound + " Queue", queueNames, x ? x->Approaches[d].ShowQueue : -1,
                        driveRule);
        queue.Enabled = flags.enabled(queues[d]);
        queue.Visible = flags.visible(queues[d]);
    }
}

} // namespace

std::string PopupBoundName(const TDiagramArterial &artery, const IntersectionLink *selected,
                           int direction)
{
    // With an intersection, its own bound name is used; otherwise the name comes from the artery's
    // forward direction and the direction d.
    if (selected)
        return BoundName(*selected, direction);
    return EnumName(DirectionTextsId
                    + ApproachDirectionName(artery.ArterialParms.ForwardDirection, direction));
}

TPopupItems PreparePopup(const TNetwork &network, const TDiagramArterial &artery,
                         const IntersectionLink *selected, const TCommandFlags &flags,
                         int driveRule)
{
    // An intersection belonging to another artery is treated as none.
    const IntersectionLink *x = selected && selected->artery() == &artery ? selected : nullptr;
    TPopupItems items;
    items.DiagramType = Choices("&Type of Diagram", EnumNames(DiagramTypeTextsId, 3),
                                artery.DiagramParms.DiagramType, driveRule);
    items.DiagramType.Enabled = flags.enabled(C::EditToggleDgmType);
    items.CreateAnnotationEnabled = flags.enabled(C::CreateAnnotationAction);
    items.CreateAnnotationVisible = flags.visible(C::CreateAnnotationAction);
    DirectionMenus(items, artery, x, flags, driveRule);

    const double cycle = network.Parameters.CycleLength;
    // For a cycle of 90, this gives "&Full (90 sec)", "&Half (45 sec)" and "&Double (180 sec)",
    // and AdjustedCycle 0, 1 or 2 checks one of them.
    items.CycleLength = Choices("&Cycle Length",
                                {"&Full (" + Formatted("%.0f sec", cycle) + ")",
                                 "&Half (" + Formatted("%.0f sec", cycle * 0.5) + ")",
                                 "&Double (" + Formatted("%.0f sec", cycle * 2.0) + ")"},
                                x ? x->AdjustedCycle : -1, driveRule);
    items.CycleLength.Enabled = flags.enabled(C::PopupCycleLength);
    items.OffsetReference = Choices("&Offset Reference", EnumNames(OffsetReferenceTextsId, 9),
                                    x ? x->OffsetReference : -1, driveRule);
    items.OffsetReference.Enabled = flags.enabled(C::PopupOffsetReference);
    items.PhaseSequence = PhaseMenu("&Phase Sequence", x, 0, flags.enabled(C::PopupPhaseSequence));
    items.SideStreetPhase =
        PhaseMenu("Si&de-Street Phase ", x, 1, flags.enabled(C::PopupSideStreetPhase));
    items.FoldRuns.Caption = "Fold Runs on &Cycle";
    // Folding is disabled only for time-location diagrams; FoldRuns.Checked stays false here.
    items.FoldRuns.Enabled = artery.DiagramParms.DiagramType != DtTimeLocation;
    return items;
}

} // namespace korva
