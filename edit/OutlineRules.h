#pragma once

// What the arterial outline offers for its selection: whether "&Add" makes
// an artery or an intersection, which actions are enabled, their hints, and
// the entries of its links list.

#include "model/Network.h"

#include <string>
#include <vector>

namespace korva {

// The selected tree node: an artery node (Intersection null), an
// intersection node, or nothing.
struct TOutlineSelection
{
    TDiagramArterial *Artery = nullptr;
    IntersectionLink *Intersection = nullptr;
    bool Collapsed = false; // the selected artery node is collapsed
};

// "&Add" makes an artery with nothing or a collapsed artery selected.
bool AddsArtery(const TOutlineSelection &selection);
std::string AddHint(const TOutlineSelection &selection);
std::string EditHint(const TOutlineSelection &selection);
std::string DeleteHint(const TOutlineSelection &selection);
// An intersection only goes from an artery of more than two.
bool DeleteEnabled(const TOutlineSelection &selection);
bool FindLinksEnabled(const TOutlineSelection &selection);

// An entry of the links list: a linked copy, the kind of link, and where
// it stands on the connector drawn for that kind.
enum class TConnectorPart { First, Middle, Last };
struct TOutlineLink
{
    IntersectionLink *Intersection = nullptr;
    int Kind = 0;
    TConnectorPart Part = TConnectorPart::Last;
};

// Every intersection linked to x, kind by kind in ring order.
std::vector<TOutlineLink> OutlineLinks(const TNetwork &network, const IntersectionLink &x);

} // namespace korva
