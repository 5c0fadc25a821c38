#pragma once

// Changing the selected intersection's offset from its window: dragging it
// up or down, or releasing the Up and Down keys. Each drag or key step is
// one undo entry, recorded before the first change.

#include "edit/OffsetChange.h"
#include "model/Network.h"
#include "model/Preferences.h"
#include "model/UndoRecorder.h"

#include <Qt>
#include <string>
#include <vector>

namespace korva {

// Pixels' worth of time one Up or Down key step moves: 4, with Alt 1, with
// Ctrl 16.
int OffsetKeyPixels(Qt::KeyboardModifiers modifiers);

// The hint beside a dragged intersection, "%.*f %s" with the offset in the
// offset unit and "percent" or "seconds", "_" filling the digits before the
// decimal point to 3 places (seconds: 3 when the network cycle exceeds
// 99.9 s, 2 when it exceeds 9.9 s, else 1): "_35 seconds", "__5 percent".
std::string OffsetHintText(double percent, double ownCycle, double networkCycle,
                           const TUnitsOfMeasure &units);

class TOffsetDrag
{
public:
    TOffsetDrag(TNetwork &network, TUndoRecorder *recorder)
        : m_network(network)
        , m_recorder(recorder)
    { }

    // Grabs the intersection at the height y; nothing changes yet.
    void begin(IntersectionLink &x, int y);
    bool active() const { return m_x != nullptr; }
    bool moved() const { return m_moved; }
    IntersectionLink *intersection() const { return m_x; }

    // The pointer at height y: moving up makes the offset later. The first
    // movement records the entry. Returns the diagrams the change touched
    // (none when y did not change).
    std::vector<TAffectedDiagram> moveTo(int y, double secondsPerPixel);
    // Lets go; the offsets reached stay. True when the pointer had moved.
    bool end();

    // One key step of pixels (positive: later), with its own entry.
    std::vector<TAffectedDiagram> step(IntersectionLink &x, int pixels, double secondsPerPixel);

private:
    TNetwork &m_network;
    TUndoRecorder *m_recorder;
    IntersectionLink *m_x = nullptr;
    int m_anchor = 0;
    bool m_moved = false;
};

} // namespace korva
