/*
 * Lays an artery's horizontal extent out as pages of equal length in feet, and moves between them
 * by rewriting the first intersection's Distance, which holds the diagram's horizontal shift.
 * RecomputePageStarts fills TPageStarts: it splits a time-location diagram into fixed lengths and
 * walks the real distances otherwise. CurrentPage reads the shift back, and GotoPage sets it so
 * that the chosen page start sits at the left margin.
 */
#include "DiagramPages.h"

#include "model/Enums.h"
#include "model/Scales.h"

#include <algorithm>
#include <cmath>

namespace korva {

namespace {

// Walks the intersections: a page starts at an intersection that also ends
// the previous page, and a link longer than a page is cut into page lengths.
std::vector<double> WalkPages(const TDiagramArterial &artery, double margin, double length)
{
    std::vector<double> starts {0.0};
    const auto &list = artery.intersections();
    double last = 0.0; // where the last placed intersection lies
    double m = 0.0;
    for (std::size_t i = 1; i < list.size(); ++i) {
        m += list[i]->Distance;
        // Trace with length 1000, margin 100 and one 2500-foot link: the first start stays 0 and
        // last jumps to 1000, then starts 1000 and 2000 are pushed, leaving {0, 1000, 2000}.
        while (m - starts.back() > length) {
            if (starts.size() >= static_cast<std::size_t>(MaxDiagramPages))
                return starts;
            // A page start that lies within the margin of the previous one replaces it instead of
            // adding a page.
            if (last - starts.back() > margin)
                starts.push_back(last);
            else
                starts.back() = last;
            last = std::min(m, last + length);
        }
        last = m;
    }
    return starts;
}

} // namespace

bool RecomputePageStarts(TDiagramArterial &artery, TPageStarts &pages, const TPreferences &prefs,
                         double timeLocationSpacing, const TTextWidthInches &textWidth)
{
    artery.LayoutChanged = false;
    pages.Starts.clear();
    const DiagramParmRecord &parms = artery.DiagramParms;
    const auto &list = artery.intersections();
    const bool timeLocation = parms.DiagramType == DtTimeLocation;
    const double scale = parms.HScale;
    // SideMargin times the feet-per-inch scale gives feet; with HScale 500, Width 10 and a
    // half-inch margin, the page holds 5000 - 2 × 250 = 4500 feet.
    pages.Margin = SideMargin(artery, prefs, textWidth) * scale;
    const double length = scale * parms.Width - 2.0 * pages.Margin;
    double total = 0.0;
    if (timeLocation)
        total = (static_cast<double>(list.size()) + 1.0) * timeLocationSpacing;
    else
        for (std::size_t i = 1; i < list.size(); ++i)
            total += list[i]->Distance;

    // A page of no length (a narrow width, a zero scale) holds everything.
    if (!(length > 0.0) || !(total > length + 0.001 * total)) {
        // An overrun of up to 0.1% still counts as one page. A negative first distance means a
        // later page was shown, so the artery is put back in its place.
        if (!list.empty() && list.front()->Distance < 0.0f) {
            PlaceFirstIntersection(artery, prefs, textWidth);
            return true;
        }
        return false;
    }
    if (timeLocation) {
        // trunc((total + length) / length) is one more than the number of whole pages in total:
        // 9000 feet on 4500-foot pages starts pages at 0, 4500 and 9000.
        const double count =
            std::min(std::trunc((total + length) / length), static_cast<double>(MaxDiagramPages));
        for (int k = 0; k < static_cast<int>(count); ++k)
            pages.Starts.push_back(k * length);
        return false;
    }
    pages.Starts = WalkPages(artery, pages.Margin, length);
    return false;
}

int PageCount(const TPageStarts &pages)
{
    return std::max<int>(1, static_cast<int>(pages.Starts.size()));
}

int CurrentPage(const TPageStarts &pages, const TDiagramArterial &artery)
{
    if (pages.Starts.empty() || artery.intersections().empty())
        return 0;
    // Undoes the shift: GotoPage left Distance at Margin - start, so with margin 250 and starts
    // {0, 1000, 2000}, page 1 reads back as 750, which lies above one counted start.
    const double shown = -static_cast<double>(artery.intersections().front()->Distance);
    // The last start is left out, so the result never reaches the page count.
    return static_cast<int>(std::count_if(pages.Starts.begin(), pages.Starts.end() - 1,
                                          [shown](double start) { return start < shown; }));
}

bool GotoPage(TNetwork &network, TDiagramArterial &artery, const TPageStarts &pages, int k,
              TUndoRecorder *recorder)
{
    if (pages.Starts.size() < 2)
        return false;
    const int page = std::clamp(k, 0, static_cast<int>(pages.Starts.size()) - 1);
    if (page == CurrentPage(pages, artery))
        return false;
    const double start = pages.Starts[static_cast<std::size_t>(page)];
    RecordUndo(recorder, TUndoKind::PageDiagram, UndoTargetOf(network, artery));
    // Places the page start exactly at the left margin; the undo entry above is recorded before
    // the shift.
    artery.intersections().front()->Distance = static_cast<float>(pages.Margin - start);
    network.Modified = true;
    return true;
}

} // namespace korva
