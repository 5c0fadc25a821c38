/*
 * Decides what the arterial outline's buttons do and say for a selection that is an artery node,
 * an intersection node or nothing, and lists an intersection's links. The hint and enable
 * functions read only the selection's three fields, plus the artery's intersection count when
 * deciding on deletion. OutlineLinks walks each link kind's ring through RingMembers and tags each
 * member with where it stands on that kind's connector.
 */
#include "OutlineRules.h"

#include "model/LinkRings.h"

namespace korva {

namespace {

std::string SelectedKind(const TOutlineSelection &selection)
{
    return selection.Intersection ? "Intersection" : "Artery/Diagram";
}

} // namespace

bool AddsArtery(const TOutlineSelection &selection)
{
    // With an intersection selected this is false, so an intersection is added. With only a
    // collapsed artery selected it is true. With an expanded artery and no intersection it is
    // false.
    return !selection.Artery || (!selection.Intersection && selection.Collapsed);
}

std::string AddHint(const TOutlineSelection &selection)
{
    return AddsArtery(selection) ? "Add New Artery/Diagram"
                                 : "Add New Intersection after Selection";
}

std::string EditHint(const TOutlineSelection &selection)
{
    return "Edit Selected " + SelectedKind(selection);
}

std::string DeleteHint(const TOutlineSelection &selection)
{
    return "Delete Selected " + SelectedKind(selection);
}

bool DeleteEnabled(const TOutlineSelection &selection)
{
    if (!selection.Artery)
        return false;
    // An artery node alone can always be deleted. An intersection can be deleted only while its
    // artery holds three or more, so at least two stay.
    return !selection.Intersection || IntersectionCount(*selection.Artery) > 2;
}

bool FindLinksEnabled(const TOutlineSelection &selection)
{
    return selection.Intersection != nullptr;
}

std::vector<TOutlineLink> OutlineLinks(const TNetwork &network, const IntersectionLink &x)
{
    std::vector<TOutlineLink> links;
    for (int kind = 0; kind < LinkKindCount; ++kind) {
        const std::vector<IntersectionLink *> members = RingMembers(network, x, kind);
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Last is tested before First, so a ring of one member gives Last and never First. Two
            // members give First then Last; three give First, Middle, Last.
            const TConnectorPart part = i + 1 == members.size() ? TConnectorPart::Last
                : i == 0                                        ? TConnectorPart::First
                                                                : TConnectorPart::Middle;
            links.push_back({members[i], kind, part});
        }
    }
    return links;
}

} // namespace korva
