/*
 * Ties together intersections that share a positive ID number and reports same-ID copies on
 * arteries that no ring connects. FindLinksByID visits every intersection, skips those already
 * tied to another artery, gathers all intersections with the same ID, and hands the group to
 * TieGroup. TieGroup picks a source, merges each other copy into the source's "Everything" ring
 * and copies the linked values onto it. UnlinkedIDsText lists same-ID pairs whose arteries are not
 * tied, and CheckUnlinkedIDs asks the user whether to continue.
 */
#include "IdLinks.h"

#include "LinkIntersections.h"
#include "LinkedCopies.h"
#include "model/LinkRings.h"
#include "model/Text1252.h"

#include <set>
#include <utility>
#include <vector>

namespace korva {

namespace {

std::vector<IntersectionLink *> WithID(const TNetwork &network, std::int32_t id)
{
    std::vector<IntersectionLink *> copies;
    // The list holds x itself as well, in artery order and then in intersection order.
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections())
            if (x->IDNumber == id)
                copies.push_back(x.get());
    return copies;
}

bool HasPartnerElsewhere(const TNetwork &network, const IntersectionLink &x)
{
    for (const IntersectionLink *member : RingMembers(network, x, LinkEverything))
        if (member->artery() != x.artery())
            return true;
    return false;
}

void TieGroup(TNetwork &network, const TPreferences &prefs, std::vector<IntersectionLink *> copies,
              const TImportMark &mark, int &joined)
{
    const auto markOf = [&mark](const IntersectionLink *x) {
        return mark ? mark(*x) : 0;
    };
    // Source choice: this is the first copy before the last whose mark is not 1, or else the last
    // one. Marks {1,1,0} leave i at 2 and swap copies 0 and 2; marks {1,0,1} give i = 1. With no
    // mark function every mark is 0, so copies[0] stays. TieGroup is called only with two or more
    // copies, so size() - 1 does not wrap.
    std::size_t i = copies.size() - 1;
    for (std::size_t p = 0; p + 1 < copies.size(); ++p)
        if (markOf(copies[p]) != 1) {
            i = p;
            break;
        }
    if (i > 0)
        std::swap(copies[0], copies[i]);
    IntersectionLink &source = *copies[0];
    for (std::size_t n = 1; n < copies.size(); ++n) {
        IntersectionLink &copy = *copies[n];
        // The offset reference and side-street flag are handed on only from a source whose mark is
        // at most 0, so a source whose timing came from the import keeps the copies' own offsets.
        if (markOf(&source) <= 0) {
            copy.OffsetReference = source.OffsetReference;
            copy.OffsetForSideStreet = source.OffsetForSideStreet;
            // When ParallelCopies is false, the copy takes the opposite side-street flag to the
            // source's.
            if (!ParallelCopies(source, copy))
                copy.OffsetForSideStreet = !copy.OffsetForSideStreet;
        }
        // joined counts each copy whose merge reported a change, not each group.
        if (MergeRings(network, source, copy, LinkEverything))
            ++joined;
        CopyLinkedValues(network, prefs, source, copy, LinkEverything);
    }
}

// True when some ring of any kind ties an intersection of one artery to one
// of the other.
bool ArteriesTied(const TNetwork &network, const TDiagramArterial *a, const TDiagramArterial *b)
{
    // Copies on the same artery always count as tied, so they are never listed.
    if (a == b)
        return true;
    for (const auto &x : a->intersections())
        for (int kind = 0; kind < LinkKindCount; ++kind)
            for (const IntersectionLink *member : RingMembers(network, *x, kind))
                if (member->artery() == b)
                    return true;
    return false;
}

std::string CopyLine(const IntersectionLink &x)
{
    const std::string artery = x.artery() ? x.artery()->ArterialParms.DiagramName : "";
    return "\t" + Cp1252ToUtf8(x.IntersectName) + " of " + Cp1252ToUtf8(artery) + "\r\n";
}

} // namespace

int FindLinksByID(TNetwork &network, const TPreferences &prefs, const TImportMark &mark)
{
    int joined = 0;
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections()) {
            // IDs of 0 or below are unset. An intersection already tied to another artery starts
            // no new group.
            if (x->IDNumber <= 0 || HasPartnerElsewhere(network, *x))
                continue;
            std::vector<IntersectionLink *> copies = WithID(network, x->IDNumber);
            if (copies.size() >= 2)
                TieGroup(network, prefs, std::move(copies), mark, joined);
        }
    if (joined > 0) {
        network.LinksStale = true;
        network.Modified = true;
    }
    return joined;
}

std::string UnlinkedIDsText(const TNetwork &network)
{
    std::string list;
    std::set<std::int32_t> done;
    for (const auto &artery : network.arteries())
        for (const auto &x : artery->intersections()) {
            if (x->IDNumber <= 0 || !done.insert(x->IDNumber).second)
                continue;
            const std::vector<IntersectionLink *> copies = WithID(network, x->IDNumber);
            // Only neighbouring entries of the list are compared. For copies on arteries A, B and
            // C, the pairs A–B and B–C are checked, but not A–C, and a middle copy can appear in
            // two pairs.
            for (std::size_t i = 0; i + 1 < copies.size(); ++i)
                if (!ArteriesTied(network, copies[i]->artery(), copies[i + 1]->artery()))
                    list += CopyLine(*copies[i]) + CopyLine(*copies[i + 1]);
        }
    if (list.empty())
        return {};
    return "These intersections have the same ID number, but their diagrams are not "
           "linked:\r\n"
        + list
        + "\r\nThis isn't necessarily an error, but it can have unintended consequences if "
          "their parameters don't match.\r\nContinue anyway?.";
}

bool CheckUnlinkedIDs(const TNetwork &network, TPrompter &prompter)
{
    const std::string text = UnlinkedIDsText(network);
    if (text.empty())
        return true;
    // Any answer but No, including Help, lets the caller go on.
    return prompter.ask(TMessageKind::Confirmation, text, BtnYes | BtnNo | BtnHelp) != TAnswer::No;
}

} // namespace korva
