#pragma once

// What the windows of a document hear about changes made below them (by
// undo, for now). Every notice has an empty default, so a program without a
// given window simply ignores it.

#include "model/Network.h"

#include <string>

namespace korva {

class TDocumentObserver
{
public:
    virtual ~TDocumentObserver() = default;

    // The artery's drawing changed; with relayout its window fits the diagram
    // again (when it scales to fit) or recomputes its page layout.
    virtual void ArteryChanged(TDiagramArterial &, bool /*relayout*/) { }
    // The artery's name changed: the window caption follows.
    virtual void ArteryRenamed(TDiagramArterial &) { }
    // Arteries or intersections came or went: one window per artery again.
    virtual void NotifyStructureChanged() { }
    virtual void NetworkViewChanged() { }
    // The outline's line of an artery or (when given) of one of its intersections.
    virtual void OutlineEntryChanged(TDiagramArterial &, IntersectionLink *) { }
    virtual bool OutlineActive() const { return false; }
    virtual void ActivateOutline() { }
    // A trip log changed; with forget, what was derived from it is dropped.
    virtual void NotifyTripLogChanged(int /*index*/, bool /*forget*/) { }
    virtual void TripLogListChanged() { }
    // A log joined the list of logs (with show, scrolled into view) or its
    // line (duration, size) changed.
    virtual void TripLogListed(int /*index*/, bool /*show*/) { }
    virtual void TripLogLineChanged(int /*index*/) { }
    // The undo command's caption and whether it can be chosen.
    virtual void UndoCommandChanged(const std::string & /*caption*/, bool /*enabled*/) { }
};

} // namespace korva
