#pragma once

// Where in its cycle each movement of an intersection starts, as the timing
// bars lay the ring halves out: the forward bar runs ring half 0 and then
// ring half 2, the reverse bar ring halves 1 and 3, each from the start of
// its arterial through movement (or paired left turn) at the ring anchor.

#include "model/IntersectionRecords.h"
#include "timing/Phasing.h"

#include <array>
#include <cstddef>
#include <optional>

namespace korva {

// The elements of one timing bar (0 forward, 1 reverse) in ring order: its
// own ring half, then the side street's ring half that continues it.
struct TBarSequence
{
    std::array<TSequenceElement, 2 * SequenceOfMovements::Capacity> Items {};
    std::size_t Count = 0;
    float Total = 0; // percent of the cycle
};

TBarSequence BarSequence(const IntersectionRecord &x, int bar);

// Approaches 0 and 1 are the artery's.
inline bool IsArterial(const TSequenceElement &e)
{
    return e.Approach < 2;
}

// The element the bar starts with at its ring anchor: the arterial through
// movement or the first paired left or filler; failing those, the first
// side-street one.
std::size_t FirstElement(const TBarSequence &sequence);

// Start of the split of (approach, movement), percent of the cycle in
// [0, 100); none when the movement has no interval of its own.
std::optional<float> MovementStart(const IntersectionRecord &x, float cycle, int approach,
                                   int movement);

// The same for many movements of one intersection: each bar is laid out
// once, when first asked for.
class TMovementStarts
{
public:
    TMovementStarts(const IntersectionRecord &x, float cycle)
        : m_x(x)
        , m_cycle(cycle)
    { }

    std::optional<float> start(int approach, int movement) const;
    float cycle() const { return m_cycle; }

private:
    struct TBar
    {
        TBarSequence Sequence;
        std::size_t First = 0;
        float Anchor = 0;
    };
    const TBar &bar(int b) const;

    const IntersectionRecord &m_x;
    float m_cycle;
    mutable std::array<std::optional<TBar>, 2> m_bars;
};

} // namespace korva
