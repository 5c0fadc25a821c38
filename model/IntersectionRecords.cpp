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

static_assert(2 + 2 == LinkRef::Size);
static_assert(28 + 1 + 1 + 2 == MovementRecord::Size);
static_assert(44 + 1 + 1 + 2 == LaneGroupRecord::Size);
static_assert(kMovementsAt + MovementCount * MovementRecord::Size == kSpeedAt);
static_assert(kLaneGroupsAt + LaneGroupCount * LaneGroupRecord::Size == 280);
static_assert(280 + 2 + 1 + 1 == ApproachRecord::Size);
static_assert(4 + 4 + 1 + 3 == BandParm::Size);
static_assert(kLinksAt + LinkKindCount * LinkRef::Size == kApproachesAt);
static_assert(kApproachesAt + ApproachCount * ApproachRecord::Size == kBandsAt);
static_assert(kBandsAt + 2 * BandEntryCount * BandParm::Size == 1388);
static_assert(1388 + 1 + 1 + 18 == IntersectionRecord::Size);
static_assert(IntersectionRecord::SizeV11 == kBandsAt + 2 * BandEntryCount * BandParm::Size);

void Encode(const LinkRef &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.u16(0, r.Artery);
    s.u16(2, r.Intersection);
}

LinkRef DecodeLinkRef(const std::uint8_t *in)
{
    ByteView v(in);
    return LinkRef{v.u16(0), v.u16(2)};
}

void Encode(const MovementRecord &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.f32(0, r.Split);
    s.f32(4, r.SplitMin);
    s.f32(8, r.FlashingDontWalkTime);
    s.f32(12, r.SplitYellow);
    s.f32(16, r.SplitRed);
    s.f32(20, r.StartUpLostTime);
    s.f32(24, r.ClearanceLostTime);
    s.flag(28, r.SplitFixed);
    s.u8(29, r.SplitPhase);
}

MovementRecord DecodeMovement(const std::uint8_t *in)
{
    ByteView v(in);
    MovementRecord r;
    r.Split = v.f32(0);
    r.SplitMin = v.f32(4);
    r.FlashingDontWalkTime = v.f32(8);
    r.SplitYellow = v.f32(12);
    r.SplitRed = v.f32(16);
    r.StartUpLostTime = v.f32(20);
    r.ClearanceLostTime = v.f32(24);
    r.SplitFixed = v.flag(28);
    r.SplitPhase = v.u8(29);
    return r;
}

void Encode(const LaneGroupRecord &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.u16(0, r.Volume);
    s.u16(2, r.ConflictingPeds);
    s.u16(4, r.IdealSatFlow);
    s.u16(6, r.NumOfLanes);
    s.flag(8, r.LanesShared);
    s.flag(9, r.HasParkingLane);
    s.f32(12, r.VolumeMultiplier);
    s.f32(16, r.PeakHourFactor);
    s.f32(20, r.AverageWidth);
    s.f32(24, r.HeavyVehicles);
    s.f32(28, r.Grade);
    s.f32(32, r.ParkingManeuvers);
    s.f32(36, r.LaneUtilization);
    s.f32(40, r.Buses);
    s.flag(44, r.UseDefaultLaneUtilization);
    s.flag(45, r.IsCentralBusinessDistrict);
}

LaneGroupRecord DecodeLaneGroup(const std::uint8_t *in)
{
    ByteView v(in);
    LaneGroupRecord r;
    r.Volume = v.u16(0);
    r.ConflictingPeds = v.u16(2);
    r.IdealSatFlow = v.u16(4);
    r.NumOfLanes = v.u16(6);
    r.LanesShared = v.flag(8);
    r.HasParkingLane = v.flag(9);
    r.VolumeMultiplier = v.f32(12);
    r.PeakHourFactor = v.f32(16);
    r.AverageWidth = v.f32(20);
    r.HeavyVehicles = v.f32(24);
    r.Grade = v.f32(28);
    r.ParkingManeuvers = v.f32(32);
    r.LaneUtilization = v.f32(36);
    r.Buses = v.f32(40);
    r.UseDefaultLaneUtilization = v.flag(44);
    r.IsCentralBusinessDistrict = v.flag(45);
    return r;
}

void Encode(const ApproachRecord &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.u8(0, r.LeftPhaseSeq);
    s.u8(1, r.PedPhaseSeq);
    s.flag(2, r.PermittedLeft);
    s.flag(3, r.RightTurnOnRed);
    for (int m = 0; m < MovementCount; ++m)
        Encode(r.Movements[m], out + kMovementsAt + m * MovementRecord::Size);
    s.f32(kSpeedAt, r.Speed);
    for (int g = 0; g < LaneGroupCount; ++g)
        Encode(r.LaneGroups[g], out + kLaneGroupsAt + g * LaneGroupRecord::Size);
    s.u16(280, r.DownStreamCapacity);
    s.u8(282, r.ShowQueue);
}

ApproachRecord DecodeApproach(const std::uint8_t *in)
{
    ByteView v(in);
    ApproachRecord r;
    r.LeftPhaseSeq = v.u8(0);
    r.PedPhaseSeq = v.u8(1);
    r.PermittedLeft = v.flag(2);
    r.RightTurnOnRed = v.flag(3);
    for (int m = 0; m < MovementCount; ++m)
        r.Movements[m] = DecodeMovement(in + kMovementsAt + m * MovementRecord::Size);
    r.Speed = v.f32(kSpeedAt);
    for (int g = 0; g < LaneGroupCount; ++g)
        r.LaneGroups[g] = DecodeLaneGroup(in + kLaneGroupsAt + g * LaneGroupRecord::Size);
    r.DownStreamCapacity = v.u16(280);
    r.ShowQueue = v.u8(282);
    return r;
}

void Encode(const BandParm &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.f32(0, r.BandOffset);
    s.f32(4, r.BandWidth);
    s.u8(8, r.BandAction);
}

BandParm DecodeBandParm(const std::uint8_t *in)
{
    ByteView v(in);
    BandParm r;
    r.BandOffset = v.f32(0);
    r.BandWidth = v.f32(4);
    r.BandAction = v.u8(8);
    return r;
}

void Encode(const IntersectionRecord &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.pstr(0, IntersectionRecord::TextLength, r.IntersectName);
    s.pstr(kIntersectionNotesAt, IntersectionRecord::TextLength, r.IntersectionNotes);
    s.u8(122, r.OffsetReference);
    s.u8(123, r.AdjustedCycle);
    s.f32(124, r.Distance);
    s.f32(128, r.X);
    s.f32(132, r.Y);
    s.f32(136, r.Offset);
    s.i32(140, r.IDNumber);
    for (int k = 0; k < LinkKindCount; ++k)
        Encode(r.Links[k], out + kLinksAt + k * LinkRef::Size);
    for (int a = 0; a < ApproachCount; ++a)
        Encode(r.Approaches[a], out + kApproachesAt + a * ApproachRecord::Size);
    for (int d = 0; d < 2; ++d)
        for (int e = 0; e < BandEntryCount; ++e)
            Encode(r.Bands[d][e], out + kBandsAt + (d * BandEntryCount + e) * BandParm::Size);
    s.flag(1388, r.OffsetForSideStreet);
    s.u8(1389, r.ForwardDirection);
}

void Decode(const std::uint8_t *in, IntersectionRecord &r)
{
    ByteView v(in);
    r.IntersectName = v.pstr(0, IntersectionRecord::TextLength);
    r.IntersectionNotes = v.pstr(kIntersectionNotesAt, IntersectionRecord::TextLength);
    r.OffsetReference = v.u8(122);
    r.AdjustedCycle = v.u8(123);
    r.Distance = v.f32(124);
    r.X = v.f32(128);
    r.Y = v.f32(132);
    r.Offset = v.f32(136);
    r.IDNumber = v.i32(140);
    for (int k = 0; k < LinkKindCount; ++k)
        r.Links[k] = DecodeLinkRef(in + kLinksAt + k * LinkRef::Size);
    for (int a = 0; a < ApproachCount; ++a)
        r.Approaches[a] = DecodeApproach(in + kApproachesAt + a * ApproachRecord::Size);
    for (int d = 0; d < 2; ++d)
        for (int e = 0; e < BandEntryCount; ++e)
            r.Bands[d][e] =
                DecodeBandParm(in + kBandsAt + (d * BandEntryCount + e) * BandParm::Size);
    r.OffsetForSideStreet = v.flag(1388);
    r.ForwardDirection = v.u8(1389);
}

} // namespace korva
