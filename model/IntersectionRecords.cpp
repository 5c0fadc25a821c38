/*
 * Gives the byte layout of each intersection record type once, as a Layout template generic over
 * the Io object that visits each field at its offset. The requires clause picks the overload by
 * record type. Decode shows the same table driving a ByteLoad for reading. The static_asserts tie
 * every offset to the Size constants, so a shifted field stops the build instead of corrupting
 * files.
 */
#include "IntersectionRecords.h"

#include "ByteCodec.h"

namespace korva {

namespace {
constexpr std::size_t kMovementsAt = 4;
constexpr std::size_t kSpeedAt = 132;
constexpr std::size_t kLaneGroupsAt = 136;
constexpr std::size_t kIntersectionNotesAt = 61;
constexpr std::size_t kLinksAt = 144;
constexpr std::size_t kApproachesAt = 156;
constexpr std::size_t kBandsAt = 1292;
} // namespace

// Each sum is the last field's offset plus its width plus padding. For MovementRecord that is flag
// at 28, u8 at 29 and two pad bytes, giving 32.
static_assert(2 + 2 == LinkRef::Size);
static_assert(28 + 1 + 1 + 2 == MovementRecord::Size);
static_assert(44 + 1 + 1 + 2 == LaneGroupRecord::Size);
// Movements fill 132 - 4 = 128 bytes, so MovementCount × 32 must be 128, which is four movements.
static_assert(kMovementsAt + MovementCount * MovementRecord::Size == kSpeedAt);
// Lane groups end at 280: 144 bytes are three groups of 48.
static_assert(kLaneGroupsAt + LaneGroupCount * LaneGroupRecord::Size == 280);
static_assert(280 + 2 + 1 + 1 == ApproachRecord::Size);
static_assert(4 + 4 + 1 + 3 == BandParm::Size);
// The 12 bytes from 144 to 156 hold three 4-byte link slots.
static_assert(kLinksAt + LinkKindCount * LinkRef::Size == kApproachesAt);
// From 156 to 1292 is 1136 bytes, four approaches of 284.
static_assert(kApproachesAt + ApproachCount * ApproachRecord::Size == kBandsAt);
// The two directions of bands span 96 bytes: 2 × 4 entries × 12.
static_assert(kBandsAt + 2 * BandEntryCount * BandParm::Size == 1388);
static_assert(1388 + 1 + 1 + 18 == IntersectionRecord::Size);
// A record of SizeV11 bytes ends with the bands, so it holds neither OffsetForSideStreet (1388)
// nor ForwardDirection (1389).
static_assert(IntersectionRecord::SizeV11 == kBandsAt + 2 * BandEntryCount * BandParm::Size);

template<class Io, class R>
requires IsRecord<R, LinkRef>
void Layout(Io &io, R &r)
{
    io.u16(0, r.Artery);
    io.u16(2, r.Intersection);
}

template<class Io, class R>
requires IsRecord<R, MovementRecord>
void Layout(Io &io, R &r)
{
    io.f32(0, r.Split);
    io.f32(4, r.SplitMin);
    io.f32(8, r.FlashingDontWalkTime);
    io.f32(12, r.SplitYellow);
    io.f32(16, r.SplitRed);
    io.f32(20, r.StartUpLostTime);
    io.f32(24, r.ClearanceLostTime);
    io.flag(28, r.SplitFixed);
    io.u8(29, r.SplitPhase);
}

template<class Io, class R>
requires IsRecord<R, LaneGroupRecord>
void Layout(Io &io, R &r)
{
    io.u16(0, r.Volume);
    io.u16(2, r.ConflictingPeds);
    io.u16(4, r.IdealSatFlow);
    io.u16(6, r.NumOfLanes);
    io.flag(8, r.LanesShared);
    io.flag(9, r.HasParkingLane);
    // Bytes 10 and 11 are padding so that the floats start on a 4-byte boundary.
    io.f32(12, r.VolumeMultiplier);
    io.f32(16, r.PeakHourFactor);
    io.f32(20, r.AverageWidth);
    io.f32(24, r.HeavyVehicles);
    io.f32(28, r.Grade);
    io.f32(32, r.ParkingManeuvers);
    io.f32(36, r.LaneUtilization);
    io.f32(40, r.Buses);
    io.flag(44, r.UseDefaultLaneUtilization);
    io.flag(45, r.IsCentralBusinessDistrict);
}

template<class Io, class R>
requires IsRecord<R, ApproachRecord>
void Layout(Io &io, R &r)
{
    io.u8(0, r.LeftPhaseSeq);
    io.u8(1, r.PedPhaseSeq);
    io.flag(2, r.PermittedLeft);
    io.flag(3, r.RightTurnOnRed);
    for (std::size_t m = 0; m < MovementCount; ++m)
        io.record(kMovementsAt + m * MovementRecord::Size, r.Movements[m]);
    // Speed sits directly after the last movement.
    io.f32(kSpeedAt, r.Speed);
    for (std::size_t g = 0; g < LaneGroupCount; ++g)
        io.record(kLaneGroupsAt + g * LaneGroupRecord::Size, r.LaneGroups[g]);
    // DownStreamCapacity begins right where the three lane groups end. Byte 283 is padding up to
    // Size.
    io.u16(280, r.DownStreamCapacity);
    io.u8(282, r.ShowQueue);
}

template<class Io, class R>
requires IsRecord<R, BandParm>
void Layout(Io &io, R &r)
{
    io.f32(0, r.BandOffset);
    io.f32(4, r.BandWidth);
    // Bytes 9 to 11 are padding up to BandParm::Size.
    io.u8(8, r.BandAction);
}

template<class Io, class R>
requires IsRecord<R, IntersectionRecord>
void Layout(Io &io, R &r)
{
    // The notes start at 61, giving the name 61 bytes for TextLength 60. The notes run likewise to
    // 121, before OffsetReference at 122.
    io.pstr(0, IntersectionRecord::TextLength, r.IntersectName);
    io.pstr(kIntersectionNotesAt, IntersectionRecord::TextLength, r.IntersectionNotes);
    io.u8(122, r.OffsetReference);
    io.u8(123, r.AdjustedCycle);
    io.f32(124, r.Distance);
    io.f32(128, r.X);
    io.f32(132, r.Y);
    io.f32(136, r.Offset);
    io.i32(140, r.IDNumber);
    for (std::size_t k = 0; k < LinkKindCount; ++k)
        io.record(kLinksAt + k * LinkRef::Size, r.Links[k]);
    for (std::size_t a = 0; a < ApproachCount; ++a)
        io.record(kApproachesAt + a * ApproachRecord::Size, r.Approaches[a]);
    // Bands are laid out direction first. Entry e of direction d sits at 1292 + (d × 4 + e) × 12;
    // for example, d = 1 and e = 2 is at 1364.
    for (std::size_t d = 0; d < 2; ++d)
        for (std::size_t e = 0; e < BandEntryCount; ++e)
            io.record(kBandsAt + (d * BandEntryCount + e) * BandParm::Size, r.Bands[d][e]);
    io.flag(1388, r.OffsetForSideStreet);
    io.u8(1389, r.ForwardDirection);
}

// Each Encode and decode pair below hands its record type to the generic codec in ByteCodec.
void Encode(const LinkRef &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

LinkRef DecodeLinkRef(const std::uint8_t *in)
{
    return DecodeRecord<LinkRef>(in);
}

void Encode(const MovementRecord &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

MovementRecord DecodeMovement(const std::uint8_t *in)
{
    return DecodeRecord<MovementRecord>(in);
}

void Encode(const LaneGroupRecord &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

LaneGroupRecord DecodeLaneGroup(const std::uint8_t *in)
{
    return DecodeRecord<LaneGroupRecord>(in);
}

void Encode(const ApproachRecord &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

ApproachRecord DecodeApproach(const std::uint8_t *in)
{
    return DecodeRecord<ApproachRecord>(in);
}

void Encode(const BandParm &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

BandParm DecodeBandParm(const std::uint8_t *in)
{
    return DecodeRecord<BandParm>(in);
}

void Encode(const IntersectionRecord &r, std::uint8_t *out)
{
    EncodeRecord(r, out);
}

// Fills r in place by running Layout with a ByteLoad over in. Since Layout reads through byte
// 1389, in must have at least 1390 readable bytes.
void Decode(const std::uint8_t *in, IntersectionRecord &r)
{
    ByteLoad load(in);
    Layout(load, r);
}

} // namespace korva
