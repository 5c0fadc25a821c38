/*
 * Holds the editor's private copy of one intersection and applies each entry to it. PageOf routes
 * a field kind to its tab and AcceptsValue screens a number. enterValue, enterText, enterCheck and
 * the choose methods then write into m_copy only, leaving the stored intersection untouched.
 * Entries that move timing (offset, split, offset reference) call timingChanged, which resets the
 * copy's green-band offsets against its effective cycle, and for splits also the widths.
 * TPhasingGuard flags one approach while its phasing boxes are filled from the copy, and reload
 * resets the copy, the changed flags and those guards together.
 */
#include "IntersectionWorkingCopy.h"

#include "model/Defaults.h"
#include "timing/Bands.h"
#include "timing/Phasing.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace korva {

TEditPage PageOf(TEditField field)
{
    // Kinds not listed here fall to the default and land on the Timings page, for example
    // LeftPhase, PedPhase, PermittedLeft, RightTurnOnRed, Split and SplitFixed.
    switch (field) {
    case TEditField::Name:
    case TEditField::Distance:
    case TEditField::IDNumber:
    case TEditField::AdjustedCycle:
    case TEditField::OffsetReference:
    case TEditField::Offset:
    case TEditField::OffsetForSideStreet:
    case TEditField::Notes:
    case TEditField::ForwardDirection:
        return TEditPage::NameEtc;
    case TEditField::BandAction:
    case TEditField::BandOffset:
    case TEditField::BandWidth:
    case TEditField::Speed:
        return TEditPage::GreenBands;
    case TEditField::NumLanes:
    case TEditField::LanesShared:
    case TEditField::ShowQueue:
        return TEditPage::Lanes;
    case TEditField::Volume:
    case TEditField::IdealSatFlow:
    case TEditField::DownStreamCapacity:
        return TEditPage::Volumes;
    default:
        return TEditPage::Timings;
    }
}

bool AcceptsValue(TEditField field, double value)
{
    // NaN and infinities are refused before any range test, so every case below compares finite
    // numbers.
    if (!std::isfinite(value))
        return false;
    // 65535 is the top of the 16-bit fields that lane counts, volumes and capacities are stored
    // in; enterValue casts to std::uint16_t only after this check.
    constexpr double word = std::numeric_limits<std::uint16_t>::max();
    switch (field) {
    case TEditField::Distance:
    case TEditField::BandWidth:
        return value >= 0.0 && value <= std::numeric_limits<float>::max();
    case TEditField::IDNumber:
        // The floor test refuses fractions: 12 passes, 12.5 does not.
        return value >= 0.0 && value <= std::numeric_limits<std::int32_t>::max()
            && value == std::floor(value);
    case TEditField::Speed:
        return value > 0.0 && value <= std::numeric_limits<float>::max();
    case TEditField::Split:
        return value >= 0.0 && value <= 100.0;
    case TEditField::NumLanes:
    case TEditField::Volume:
    case TEditField::IdealSatFlow:
    case TEditField::DownStreamCapacity:
        // Example: 65535 is taken, while 65536 and 3.5 are refused.
        return value >= 0.0 && value <= word && value == std::floor(value);
    case TEditField::Offset:
    case TEditField::BandOffset:
        // Offsets may be negative or beyond 100 here; enterValue folds them into range with
        // NormalisePercent.
        return std::abs(value) <= 1.0e6;
    default:
        // Every other kind, including the text, check-box and choice fields, takes no number.
        return false;
    }
}

// m_copy starts as a copy of the stored intersection and m_stored keeps its address, so stored()
// and artery() still reach the original while edits go to the copy.
TIntersectionWorkingCopy::TIntersectionWorkingCopy(const TNetwork &network,
                                                   IntersectionLink &stored,
                                                   const TPreferences &prefs, TPrompter &prompter)
    : m_network(network)
    , m_prefs(prefs)
    , m_prompter(prompter)
    , m_stored(&stored)
    , m_copy(stored)
{ }

void TIntersectionWorkingCopy::reload(IntersectionLink &stored)
{
    m_stored = &stored;
    m_copy = stored;
    m_changed.clear();
    // Assigning {} clears the guard of every approach, so a guard left set for the previous
    // intersection cannot block the phasing rules on the new one.
    m_phasingGuard = {};
}

// The previous flag is saved so that guards nest: an inner guard on an already guarded approach
// restores true, and only the outermost one clears it.
TIntersectionWorkingCopy::TPhasingGuard::TPhasingGuard(TIntersectionWorkingCopy &copy, int approach)
    : m_copy(copy)
    , m_approach(approach)
    , m_was(copy.m_phasingGuard[Slot(approach)])
{
    m_copy.m_phasingGuard[Slot(approach)] = true;
}

TIntersectionWorkingCopy::TPhasingGuard::~TPhasingGuard()
{
    m_copy.m_phasingGuard[Slot(m_approach)] = m_was;
}

float TIntersectionWorkingCopy::cycle() const
{
    return EffectiveCycle(m_network, m_copy);
}

std::string TIntersectionWorkingCopy::effectiveCycleText() const
{
    char text[64];
    // %.0f rounds, so a cycle of 89.6 seconds reads "(90 seconds)".
    std::snprintf(text, sizeof text, "(%.0f seconds)", static_cast<double>(cycle()));
    return text;
}

bool TIntersectionWorkingCopy::enterValue(const TFieldId &field, double value)
{
    // A refused value returns before any write, so the copy is left as it was.
    if (!AcceptsValue(field.Field, value))
        return false;
    const auto single = static_cast<float>(value);
    // Only the word fields use this; their range was checked above.
    const auto word = static_cast<std::uint16_t>(value >= 0 && value <= 65535 ? value : 0);
    // For band entries i is the direction and item the band entry; for lane fields item is the
    // lane group.
    const std::size_t i = Slot(field.Index);
    const std::size_t item = Slot(field.Item);
    switch (field.Field) {
    case TEditField::Distance:
        m_copy.Distance = single;
        return true;
    case TEditField::IDNumber:
        m_copy.IDNumber = static_cast<std::int32_t>(value);
        return true;
    case TEditField::Offset:
        // The offset is folded into range first; timingChanged(false) then resets the band
        // offsets, which depend on it, but keeps the band widths.
        m_copy.Offset = NormalisePercent(single);
        timingChanged(false);
        return true;
    case TEditField::Split:
        // After the split is stored, splitLeft runs its rule for that approach and movement, and
        // timingChanged(true) resets both band offsets and widths.
        movement(field.Index, field.Item).Split = single;
        splitLeft(field.Index, field.Item);
        timingChanged(true);
        return true;
    case TEditField::BandOffset:
        // Band offsets are normalised like the intersection offset but trigger no band reset.
        m_copy.Bands[i][item].BandOffset = NormalisePercent(single);
        return true;
    case TEditField::BandWidth:
        m_copy.Bands[i][item].BandWidth = single;
        return true;
    case TEditField::Speed:
        approach(field.Index).Speed = single;
        return true;
    case TEditField::NumLanes:
        approach(field.Index).LaneGroups[item].NumOfLanes = word;
        return true;
    case TEditField::Volume:
        approach(field.Index).LaneGroups[item].Volume = word;
        return true;
    case TEditField::IdealSatFlow:
        approach(field.Index).LaneGroups[item].IdealSatFlow = word;
        return true;
    case TEditField::DownStreamCapacity:
        approach(field.Index).DownStreamCapacity = word;
        return true;
    // Not reached by a value AcceptsValue took, since each kind it accepts has a case above.
    default:
        return false;
    }
}

void TIntersectionWorkingCopy::enterText(TEditField field, const std::string &bytes)
{
    // The text is cut to IntersectionRecord::TextLength bytes, and substr keeps the whole string
    // when it is shorter; kinds other than Name and Notes are ignored.
    std::string text = bytes.substr(0, IntersectionRecord::TextLength);
    if (field == TEditField::Name)
        m_copy.IntersectName = std::move(text);
    else if (field == TEditField::Notes)
        m_copy.IntersectionNotes = std::move(text);
}

void TIntersectionWorkingCopy::enterCheck(const TFieldId &field, bool on)
{
    // Kinds without a case are ignored, leaving the copy unchanged.
    switch (field.Field) {
    case TEditField::SplitFixed:
        movement(field.Index, field.Item).SplitFixed = on;
        break;
    case TEditField::PermittedLeft:
        approach(field.Index).PermittedLeft = on;
        break;
    case TEditField::RightTurnOnRed:
        approach(field.Index).RightTurnOnRed = on;
        break;
    case TEditField::LanesShared:
        approach(field.Index).LaneGroups[Slot(field.Item)].LanesShared = on;
        break;
    default:
        break;
    }
}

void TIntersectionWorkingCopy::chooseOffsetReference(std::uint8_t reference)
{
    // A new reference point changes where the offset is measured from, so band offsets are reset
    // while widths are kept.
    m_copy.OffsetReference = reference;
    timingChanged(false);
}

void TIntersectionWorkingCopy::chooseShowQueue(int a, std::uint8_t laneGroup)
{
    // No rule follows this choice or the forward direction below; only the copy's field is set.
    approach(a).ShowQueue = laneGroup;
}

void TIntersectionWorkingCopy::chooseForwardDirection(std::uint8_t direction)
{
    m_copy.ForwardDirection = direction;
}

void TIntersectionWorkingCopy::timingChanged(bool widths)
{
    // Both band directions, 0 and 1, are reset, offsets before widths, each against cycle() of the
    // copy as it now stands.
    for (int d = 0; d < 2; ++d) {
        ResetBandOffsets(m_copy, cycle(), d);
        if (widths)
            ResetBandWidths(m_copy, cycle(), d);
    }
}

bool TIntersectionWorkingCopy::leftEnabled(int a) const
{
    // LpNone disables the left entries; only the lead-lag sequence enables the lagging left.
    return approach(a).LeftPhaseSeq != LpNone;
}

bool TIntersectionWorkingCopy::lagLeftEnabled(int a) const
{
    return approach(a).LeftPhaseSeq == LpLeadLag;
}

bool TIntersectionWorkingCopy::pedestrianEnabled(int a) const
{
    // Only approaches 0 and 2 offer a pedestrian phase, and only when a sequence other than 0 is
    // chosen.
    return (a == 0 || a == 2) && approach(a).PedPhaseSeq != 0;
}

} // namespace korva
