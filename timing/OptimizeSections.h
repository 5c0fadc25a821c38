#pragma once

// The half-cycle-multiples method: an artery is aligned section by section,
// each signal's through-green midpoints placed, as nearly as both directions
// allow, on the ideal progression lines drawn from a reference intersection.

#include "OptimizeTerms.h"

#include <vector>

namespace korva {

// Positions 1-based along the artery; the reference lies inside.
struct TSection
{
    int Low = 0; // backward end
    int High = 0; // forward end
    int Reference = 0;

    bool operator==(const TSection &) const = default;
};

// The sections in the order they are aligned, for count intersections and the
// reference at position reference; one section when sections are off or the
// artery is no longer than one.
std::vector<TSection> SectionPlan(int count, int reference, const TOptimizeSettings &settings);

// Aligns one section: the intersections between the reference and each end
// take the shift that brings their midpoints nearest the ideal times, with
// the lead/lag choice first when the settings ask for it.
void AlignSection(const TOptimizeRun &run, const TSection &section);

// Runs the whole plan with the reference at position reference.
void AlignSections(const TOptimizeRun &run, int reference);

// The lead/lag sequences for x given the ideal times of both directions
// (seconds) at x; true when a sequence changed.
bool ChooseLeadLag(const TNetwork &network, IntersectionRecord &x, double ideal0, double ideal1);

} // namespace korva
