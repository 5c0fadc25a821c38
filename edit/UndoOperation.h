#pragma once

// An entry of the undo list: the values a change is about to overwrite,
// and how to put them back. Entries name arteries and intersections by their
// numbers, never by pointer, so they outlive windows and deletions.

#include "DocumentObserver.h"
#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"

#include <string>

namespace korva {

// What an entry works on when it is taken back.
struct TUndoContext
{
    TNetwork &Network;
    const TPreferences &Prefs;
    TPrompter *Prompter;
    TDocumentObserver *Observer;
};

class TUndoOperation
{
public:
    virtual ~TUndoOperation() = default;
    // Restores the model; false when the target was not found.
    virtual bool Undo(TUndoContext &context);
    virtual std::string Caption() const = 0;
};

// An entry about one artery.
class TUndoDiagramOperation : public TUndoOperation
{
public:
    explicit TUndoDiagramOperation(int artery)
        : m_artery(artery)
    { }
    // Resolves the artery; when found, deselects and repaints it and marks its
    // layout changed.
    bool Undo(TUndoContext &context) override;
    int arteryNumber() const { return m_artery; }

protected:
    // The artery by its number, or null when there is none such.
    TDiagramArterial *artery(const TUndoContext &context) const;

    int m_artery;
};

// An entry about one intersection of an artery.
class TUndoIntersectionOperation : public TUndoDiagramOperation
{
public:
    TUndoIntersectionOperation(int artery, int intersection)
        : TUndoDiagramOperation(artery)
        , m_intersection(intersection)
    { }
    bool Undo(TUndoContext &context) override;
    int intersectionNumber() const { return m_intersection; }

protected:
    IntersectionLink *intersection(const TUndoContext &context) const;

    int m_intersection;
};

// The exact artery of a number (no clamping); null when out of range.
TDiagramArterial *ExactArtery(const TNetwork &network, int n);

} // namespace korva
