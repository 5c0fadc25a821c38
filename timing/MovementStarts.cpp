#include "MovementStarts.h"

#include "model/Defaults.h"
#include "timing/Offsets.h"
#include "timing/Phasing.h"

namespace korva {

namespace {

bool IsArterial(const TSequenceElement &e)
{
    return e.Approach < 2;
}

// The bar that serves a movement: through movements of approaches 0 and 2
// and the left turns of 1 and 3 run in ring halves 0 and 2.
int BarOf(int approach, int movement)
{
    const int through = approach % 2;
    return movement == MvThrough || movement == MvPedestrian ? through : 1 - through;
}

} // namespace

std::optional<float> MovementStart(const IntersectionRecord &x, float cycle, int approach,
                                   int movement)
{
    const int bar = BarOf(approach, movement);
    std::array<TSequenceElement, 2 * SequenceOfMovements::Capacity> items {};
    std::size_t count = 0;
    for (int half : {bar, PartnerRingHalf[bar]})
        for (const TSequenceElement &e : BuildRingHalf(x, half))
            items[count++] = e;
    if (count == 0)
        return std::nullopt;

    // The bar starts with the arterial through movement or the first paired
    // left or filler; failing those, with the first side-street movement.
    std::size_t first = count;
    for (std::size_t i = 0; i < count && first == count; ++i)
        if ((IsArterial(items[i]) && items[i].Movement == MvThrough)
            || items[i].Kind != SeqOrdinary)
            first = i;
    for (std::size_t i = 0; i < count && first == count; ++i)
        if (!IsArterial(items[i]))
            first = i;
    if (first == count)
        first = 0;

    float t = RingAnchor(x, cycle, bar);
    for (std::size_t k = 0; k < count; ++k) {
        const TSequenceElement &e = items[(first + k) % count];
        if (e.Approach == approach && e.Movement == movement && e.Kind != SeqFiller)
            return NormalisePercent(t);
        t += e.Duration;
    }
    return std::nullopt;
}

} // namespace korva
