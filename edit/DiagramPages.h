#pragma once

// Paging through an artery wider than its diagram: where each page starts
// (feet from the first intersection), which page is shown, and turning to
// another page by moving the first intersection's distance.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/TextMeasure.h"
#include "model/UndoRecorder.h"

#include <vector>

namespace korva {

struct TPageStarts
{
    std::vector<double> Starts; // empty: the artery fits one page
    double Margin = 0.0; // feet left of the first intersection on every page
};

// More pages than this are never laid out: a damaged scale cannot make the
// page walk run on for ever.
inline constexpr int MaxDiagramPages = 10000;

// Lays the pages out afresh and clears the artery's layout-changed flag.
// timeLocationSpacing is the feet between intersections of a time-location
// diagram. When the artery fits one page but was shifted to a later one, the
// first intersection goes back to its place; true then (the window repaints).
bool RecomputePageStarts(TDiagramArterial &artery, TPageStarts &pages, const TPreferences &prefs,
                         double timeLocationSpacing = 0.0,
                         const TTextWidthInches &textWidth = ApproximateTextWidthInches);

// At least 1.
int PageCount(const TPageStarts &pages);
// The page shown, from 0.
int CurrentPage(const TPageStarts &pages, const TDiagramArterial &artery);
// Shows page k (held within the pages); false when nothing changed.
bool GotoPage(TNetwork &network, TDiagramArterial &artery, const TPageStarts &pages, int k,
              TUndoRecorder *recorder);

} // namespace korva
