/*
 * Finds where a movement's split starts, in percent of the cycle. Each bar joins two ring halves
 * into one sequence and starts it at FirstElement, placed at the ring anchor from RingAnchor.
 * Durations are then summed around the sequence until the movement is reached. TMovementStarts
 * builds each bar's layout lazily and caches it for repeated queries.
 */
#include "MovementStarts.h"

#include "model/Defaults.h"
#include "timing/Offsets.h"

namespace korva {

namespace {

// The bar that serves a movement: through movements of approaches 0 and 2
// and the left turns of 1 and 3 run in ring halves 0 and 2.
int BarOf(int approach, int movement)
{
    // Bars follow approach parity. Approach 1's left goes to bar 0, and its through to bar 1.
    const int through = approach % 2;
    return movement == MvThrough || movement == MvPedestrian ? through : 1 - through;
}

} // namespace

TBarSequence BarSequence(const IntersectionRecord &x, int bar)
{
    TBarSequence sequence;
    for (int half : {bar, PartnerRingHalf[bar]})
        for (const TSequenceElement &e : BuildRingHalf(x, half)) {
            sequence.Items[sequence.Count++] = e;
            sequence.Total += e.Duration;
        }
    return sequence;
}

std::size_t FirstElement(const TBarSequence &sequence)
{
    for (std::size_t i = 0; i < sequence.Count; ++i) {
        const TSequenceElement &e = sequence.Items[i];
        // The first pass takes an arterial through or any non-ordinary element. Failing that, the
        // first side-street element is used, and index 0 as a last resort.
        if ((IsArterial(e) && e.Movement == MvThrough) || e.Kind != SeqOrdinary)
            return i;
    }
    for (std::size_t i = 0; i < sequence.Count; ++i)
        if (!IsArterial(sequence.Items[i]))
            return i;
    return 0;
}

std::optional<float> MovementStart(const IntersectionRecord &x, float cycle, int approach,
                                   int movement)
{
    return TMovementStarts(x, cycle).start(approach, movement);
}

const TMovementStarts::TBar &TMovementStarts::bar(int b) const
{
    // m_bars is mutable, so this const method fills the cache on its first call for each bar.
    std::optional<TBar> &laid = m_bars[static_cast<std::size_t>(b)];
    if (!laid) {
        TBar fresh;
        fresh.Sequence = BarSequence(m_x, b);
        fresh.First = FirstElement(fresh.Sequence);
        fresh.Anchor = RingAnchor(m_x, m_cycle, b);
        laid = fresh;
    }
    return *laid;
}

std::optional<float> TMovementStarts::start(int approach, int movement) const
{
    const TBar &laid = bar(BarOf(approach, movement));
    const TBarSequence &sequence = laid.Sequence;
    if (sequence.Count == 0)
        return std::nullopt;
    float t = laid.Anchor;
    for (std::size_t k = 0; k < sequence.Count; ++k) {
        // The walk wraps modulo Count from First. Filler elements never match but still add their
        // duration. A movement absent from the bar yields nullopt.
        const TSequenceElement &e = sequence.Items[(laid.First + k) % sequence.Count];
        if (e.Approach == approach && e.Movement == movement && e.Kind != SeqFiller)
            return NormalisePercent(t);
        t += e.Duration;
    }
    return std::nullopt;
}

} // namespace korva
