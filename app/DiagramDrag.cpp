#include "DiagramDrag.h"

namespace korva {

int OffsetKeyPixels(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::AltModifier)
        return 1;
    if (modifiers & Qt::ControlModifier)
        return 16;
    return 4;
}

void TOffsetDrag::begin(IntersectionLink &x, int y)
{
    m_x = &x;
    m_anchor = y;
    m_moved = false;
}

std::vector<TAffectedDiagram> TOffsetDrag::moveTo(int y, double secondsPerPixel)
{
    if (!m_x || y == m_anchor)
        return {};
    if (!m_moved)
        RecordUndo(m_recorder, TUndoKind::Offset, UndoTargetOf(m_network, *m_x));
    m_moved = true;
    const double seconds = (m_anchor - y) * secondsPerPixel;
    m_anchor = y;
    ChangeOffsetBy(m_network, *m_x, seconds);
    return AffectedDiagrams(m_network, *m_x);
}

bool TOffsetDrag::end()
{
    const bool moved = m_moved;
    m_x = nullptr;
    m_moved = false;
    return moved;
}

std::vector<TAffectedDiagram> TOffsetDrag::step(IntersectionLink &x, int pixels,
                                                double secondsPerPixel)
{
    RecordUndo(m_recorder, TUndoKind::Offset, UndoTargetOf(m_network, x));
    ChangeOffsetBy(m_network, x, pixels * secondsPerPixel);
    return AffectedDiagrams(m_network, x);
}

} // namespace korva
