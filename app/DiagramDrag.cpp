/*
 * Turns vertical pointer movement and arrow-key steps into changes of an intersection's offset,
 * and formats the hint shown beside a drag. A TOffsetDrag is begun on an intersection at a pointer
 * height, then fed new heights through moveTo, then ended. moveTo turns the pixels moved since the
 * last height into seconds and records one undo entry before its first change. step records and
 * applies a single key step at once. Both answer the diagrams the change touched.
 */
#include "DiagramDrag.h"

#include "model/Units.h"

#include <algorithm>
#include <cstdio>

namespace korva {

// A seconds value is a percent of the intersection's own cycle: 25 % of 140 s is 35. The padding
// follows the network cycle instead: with a 120 s cycle and two decimals, 5 becomes "5.00", which
// has one digit before the point and is padded to "__5.00".
std::string OffsetHintText(double percent, double ownCycle, double networkCycle,
                           const TUnitsOfMeasure &units)
{
    const bool seconds = units.OffsetUnit == 1;
    const double value = seconds ? percent * ownCycle / 100.0 : percent;
    // Decimals beyond nine only come from damaged preferences.
    const int decimals = std::min<int>(units.OffsetDecimals, 9);
    // Because the decimals are capped at nine, even the largest finite double fits: 309 integer
    // digits, a sign, the point and nine decimals.
    char number[400];
    std::snprintf(number, sizeof number, "%.*f", decimals, value);
    std::string text = number;
    int places = 3;
    if (seconds)
        places = networkCycle > 99.9 ? 3 : networkCycle > 9.9 ? 2 : 1;
    const std::size_t point = text.find('.');
    // A minus sign counts as a digit here, so -5.0 has two places before the point.
    const int digits = static_cast<int>(point == std::string::npos ? text.size() : point);
    if (digits < places)
        text.insert(0, static_cast<std::size_t>(places - digits), '_');
    return text + " " + std::string(SplitUnitWord(seconds ? 1 : 0));
}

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
    // Moving up gives a smaller y and therefore positive seconds: 10 pixels up at 0.5 s per pixel
    // adds 5 s. The anchor then follows y, so each call adds only the movement since the previous
    // call.
    const double seconds = (m_anchor - y) * secondsPerPixel;
    m_anchor = y;
    ChangeOffsetBy(m_network, *m_x, seconds);
    return AffectedDiagrams(m_network, *m_x);
}

// With the intersection cleared, active() is false and moveTo does nothing until the next begin.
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
    // Unlike moveTo, every key step records its own entry.
    RecordUndo(m_recorder, TUndoKind::Offset, UndoTargetOf(m_network, x));
    ChangeOffsetBy(m_network, x, pixels * secondsPerPixel);
    return AffectedDiagrams(m_network, x);
}

} // namespace korva
