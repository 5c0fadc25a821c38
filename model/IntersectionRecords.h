#pragma once

// The persistent records of one intersection: approaches, movements, lane
// groups, green-band parameters and link slots.

#include "Enums.h"

#include <array>
#include <cstdint>
#include <string>

namespace korva {

inline constexpr float NotPlacedMarker = 2.0e33f;

struct LinkRef
{
    static constexpr std::size_t Size = 4;

    std::uint16_t Artery = 0; // 1-based, in network order
    std::uint16_t Intersection = 0; // 1-based along that artery

    bool operator==(const LinkRef &) const = default;
};

struct MovementRecord
{
    static constexpr std::size_t Size = 32;

    float Split = 0.0f; // percent of the effective cycle
    float SplitMin = 0.0f; // seconds
    float FlashingDontWalkTime = 0.0f;
    float SplitYellow = 0.0f;
    float SplitRed = 0.0f;
    float StartUpLostTime = 0.0f;
    float ClearanceLostTime = 0.0f;
    bool SplitFixed = false;
    std::uint8_t SplitPhase = 0;

    bool operator==(const MovementRecord &) const = default;
};

struct LaneGroupRecord
{
    static constexpr std::size_t Size = 48;

    std::uint16_t Volume = 0;
    std::uint16_t ConflictingPeds = 0;
    std::uint16_t IdealSatFlow = 1900;
    std::uint16_t NumOfLanes = 0;
    bool LanesShared = false;
    bool HasParkingLane = false;
    float VolumeMultiplier = 1.0f;
    float PeakHourFactor = 1.0f;
    float AverageWidth = 12.0f;
    float HeavyVehicles = 0.0f;
    float Grade = 0.0f;
    float ParkingManeuvers = 0.0f;
    float LaneUtilization = 1.0f;
    float Buses = 0.0f;
    bool UseDefaultLaneUtilization = true;
    bool IsCentralBusinessDistrict = false;

    bool operator==(const LaneGroupRecord &) const = default;
};

struct ApproachRecord
{
    static constexpr std::size_t Size = 284;

    std::uint8_t LeftPhaseSeq = 0;
    std::uint8_t PedPhaseSeq = 0;
    bool PermittedLeft = false;
    bool RightTurnOnRed = false;
    std::array<MovementRecord, MovementCount> Movements {};
    float Speed = 27.97f; // miles per hour
    std::array<LaneGroupRecord, LaneGroupCount> LaneGroups {};
    std::uint16_t DownStreamCapacity = 0;
    std::uint8_t ShowQueue = 3;

    bool operator==(const ApproachRecord &) const = default;
};

struct BandParm
{
    static constexpr std::size_t Size = 12;

    float BandOffset = 0.0f; // percent of the cycle
    float BandWidth = 0.0f; // seconds
    std::uint8_t BandAction = BAStop;

    bool operator==(const BandParm &) const = default;
};

// The stored part of an intersection (IntersectionLink adds what is only
// computed at run time).
struct IntersectionRecord
{
    static constexpr std::size_t Size = 1408;
    static constexpr std::size_t SizeV11 = 1388;
    static constexpr std::size_t TextLength = 60;

    std::string IntersectName; // Windows-1252 bytes
    std::string IntersectionNotes; // Windows-1252 bytes
    std::uint8_t OffsetReference = 0;
    std::uint8_t AdjustedCycle = 0;
    float Distance = 500.0f; // feet from the previous intersection
    float X = NotPlacedMarker; // network-view position
    float Y = NotPlacedMarker;
    float Offset = 0.0f; // percent of the effective cycle, [0, 100)
    std::int32_t IDNumber = 0;
    std::array<LinkRef, LinkKindCount> Links {};
    std::array<ApproachRecord, ApproachCount> Approaches {};
    std::array<std::array<BandParm, BandEntryCount>, 2> Bands {}; // [direction][entry]
    bool OffsetForSideStreet = false;
    std::uint8_t ForwardDirection = 0; // 0 = as the artery, else 4..7

    bool operator==(const IntersectionRecord &) const = default;
};

void Encode(const LinkRef &r, std::uint8_t *out);
LinkRef DecodeLinkRef(const std::uint8_t *in);

void Encode(const MovementRecord &r, std::uint8_t *out);
MovementRecord DecodeMovement(const std::uint8_t *in);

void Encode(const LaneGroupRecord &r, std::uint8_t *out);
LaneGroupRecord DecodeLaneGroup(const std::uint8_t *in);

void Encode(const ApproachRecord &r, std::uint8_t *out);
ApproachRecord DecodeApproach(const std::uint8_t *in);

void Encode(const BandParm &r, std::uint8_t *out);
BandParm DecodeBandParm(const std::uint8_t *in);

void Encode(const IntersectionRecord &r, std::uint8_t *out);
void Decode(const std::uint8_t *in, IntersectionRecord &r);

} // namespace korva
