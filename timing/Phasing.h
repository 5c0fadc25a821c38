#pragma once

// From the stored splits to the time structure of an intersection: the
// movements of each ring half in running order, ring sums, effective greens,
// interval starts, and the checks of a timing.

#include "model/IntersectionRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace korva {

enum SequenceElementKind : std::uint8_t {
    SeqOrdinary = 0,
    SeqPairedLeft = 1, // runs beside the same-position left turn of the other ring half
    SeqFiller = 2, // pads the ring half to the street's longer one
};

struct TSequenceElement
{
    std::uint8_t Approach = 0;
    std::uint8_t Movement = 0;
    std::uint8_t Kind = SeqOrdinary;
    float Duration = 0.0f; // percent of the effective cycle

    bool operator==(const TSequenceElement &) const = default;
};

// One ring half in running order (at most six movements and a filler; held
// without allocating, as the bands evaluate it for every intersection).
class SequenceOfMovements
{
public:
    static constexpr std::size_t Capacity = 8;

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const TSequenceElement &operator[](std::size_t i) const { return m_items[i]; }
    const TSequenceElement *begin() const { return m_items.data(); }
    const TSequenceElement *end() const { return m_items.data() + m_count; }

    void append(const TSequenceElement &e) { m_items[m_count++] = e; }
    void insert(std::size_t at, const TSequenceElement &e);
    void removeEmpty();
    float sum() const;

private:
    std::array<TSequenceElement, Capacity> m_items {};
    std::size_t m_count = 0;
};

inline constexpr int OppositeApproach[4] = {1, 0, 3, 2};
inline constexpr int PedestrianApproach[4] = {0, 0, 2, 2};
inline constexpr int PartnerRingHalf[4] = {2, 3, 0, 1};
inline constexpr int FeedingApproach[2] = {3, 2}; // left turners entering direction 0, 1

// Lead, Lead+Lag, Split-Lead.
constexpr bool LeftLeads(std::uint8_t seq)
{
    return seq == LpLead || seq == LpLeadLag || seq == LpSplitLead;
}

// Lag, Lead+Lag, Split-Lag.
constexpr bool LeftLags(std::uint8_t seq)
{
    return seq == LpLag || seq == LpLeadLag || seq == LpSplitLag;
}

SequenceOfMovements BuildRingHalf(const IntersectionRecord &x, int approach);
// The duration of the filler BuildRingHalf appends (0 when none), without
// building the ring half.
float RingHalfFiller(const IntersectionRecord &x, int approach);

struct TRingSums
{
    float Longer = 0.0f;
    float Shorter = 0.0f;
    std::string LongerText;
    std::string ShorterText;
};
// Ring halves a and opposite(a), the longer first.
TRingSums RingSums(const IntersectionRecord &x, int approach);
// The same without the texts.
float LongerRingHalf(const IntersectionRecord &x, int approach);

struct TSplitDisplay
{
    int Decimals = 0; // split decimal places
    bool Seconds = false; // splits shown in seconds rather than percent
    bool BothRings = false; // both rings must fill the cycle
};

// True when the splits fill the cycle; text gets the ring contents.
bool CheckCycleSum(const IntersectionRecord &x, float cycle, const TSplitDisplay &display,
                   std::string &text);
void NormaliseSplits(IntersectionRecord &x);

double SplitSeconds(const IntersectionRecord &x, float cycle, int approach, int movement);
double EffectiveGreen(const IntersectionRecord &x, float cycle, int approach, int movement);

// A split of 99.9 percent or more is green all the time.
inline constexpr float AlwaysGreenSplit = 99.9f;

struct TFixedState
{
    bool AllFixed = false;
    bool SomeFixed = false; // some, but not all
};
TFixedState FixedState(const IntersectionRecord &x);

struct TStreetOrder
{
    bool CrossFirst = false;
    int ArterialLead = 0; // 0 or 1
    int CrossLead = 2; // 2 or 3
};
TStreetOrder FirstStreet(const IntersectionRecord &x);

enum SignalInterval {
    IntervalGreen = 0,
    IntervalFlashingDontWalk = 1,
    IntervalYellow = 2,
    IntervalRed = 3
};
// Percent of the cycle from the start of the cycle sequence to the interval.
std::optional<float> IntervalStart(const IntersectionRecord &x, float cycle, int approach,
                                   int movement, int interval);

} // namespace korva
