#pragma once

// Keeping linked copies of an intersection in step: what a link of each kind
// shares, copied approach by approach by compass meaning.

#include "model/Network.h"
#include "model/Preferences.h"

namespace korva {

// True when the two copies' effective forward directions are the same or
// opposite compass directions.
bool ParallelCopies(const IntersectionLink &a, const IntersectionLink &b);

// The approach of target whose compass direction is that of source's
// approach; -1 when either copy has no compass direction.
int MappedApproach(const IntersectionLink &source, int approach, const IntersectionLink &target);

// The offset tolerance: one unit of the last offset decimal shown, percent.
float OffsetTolerance(const TNetwork &network, const TPreferences &prefs);

// Copies what a link of kind (Everything or All Timings) shares from source to
// target; nothing when either copy lacks a compass direction. Resets the
// target's band offsets and widths where its timing changed. True when the
// target changed.
bool CopyLinkedValues(const TNetwork &network, const TPreferences &prefs,
                      const IntersectionLink &source, IntersectionLink &target, int kind);

// Copies the intersection to every other member of its "Everything" and
// "All Timings" rings (but not to skip, a copy already aligned with it).
void PropagateLinked(TNetwork &network, const TPreferences &prefs,
                     const IntersectionLink &intersection, const IntersectionLink *skip = nullptr);

// Places target's offset so that source's arterial phase starts where
// target's arterial phase (parallel) or cross phase (crossing) starts; with
// different side-street flags target takes source's offset and reference
// point. True when the offset or reference point changed.
bool AlignOffset(const TNetwork &network, const TPreferences &prefs, const IntersectionLink &source,
                 IntersectionLink &target);

} // namespace korva
