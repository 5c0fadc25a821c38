/*
 * Build* creates a HandBytes image of a whole record, and Write* places a nested record at a given
 * offset. Composite builders such as BuildIntersection call Write* at each nested offset with
 * derived seeds. Each Check* repeats the same literals or seed formulas with exact EXPECT_EQ, so a
 * Build and its Check must change together. Composite checks wrap nested calls in SCOPED_TRACE, so
 * a failure names the copy that failed. Bytes that are never written here are the pad and reserved
 * bytes of each layout.
 */
#pragma once

// Hand-made images of every persistent record: each Build* writes distinct,
// mostly non-default values at the record's byte offsets, and the matching
// Check* tells whether a decoded record holds exactly those values. Nested
// records take a seed so that every copy inside a larger record differs.

#include "HandBytes.h"
#include "model/Annotation.h"
#include "model/ArteryRecords.h"
#include "model/IntersectionRecords.h"
#include "model/NetworkRecords.h"
#include "model/PositionMeasurement.h"
#include "model/TripLog.h"

#include <gtest/gtest.h>

namespace korva::test {

// NetworkParameters, 28 bytes.
inline HandBytes BuildNetworkParameters()
{
    // Layout: int32 at 0, float at 4, four single bytes at 8..11, and the four int32 of Rect at
    // 12..27.
    HandBytes b(28);
    b.i32(0, 3);
    b.f32(4, 95.5f);
    // Bytes 8 and 9 are the two booleans, set to opposite values so that swapped offsets would be
    // caught.
    b.u8(8, 1);
    b.u8(9, 0);
    b.u8(10, 8);
    b.u8(11, 2);
    b.i32(12, -10);
    b.i32(16, 20);
    b.i32(20, 640);
    b.i32(24, 480);
    return b;
}

inline void CheckNetworkParameters(const NetworkParameters &r)
{
    EXPECT_EQ(r.ActiveDiagram, 3);
    EXPECT_EQ(r.CycleLength, 95.5f);
    EXPECT_TRUE(r.SyncVScales);
    EXPECT_FALSE(r.SyncHScales);
    EXPECT_EQ(r.Zoom, 8);
    EXPECT_EQ(r.WindowState, 2);
    EXPECT_EQ(r.Rect, (std::array<std::int32_t, 4> {-10, 20, 640, 480}));
}

// GPSSynchronization, 36 bytes; 20..35 reserved.
inline HandBytes BuildGPSSynchronization()
{
    HandBytes b(36);
    // SyncTime is a double at offset 0, followed by four single bytes at 8..11 and two int32 at 12
    // and 16.
    b.f64(0, 44197.5);
    b.u8(8, 2);
    b.u8(9, 3);
    b.u8(10, 6);
    b.u8(11, 1);
    b.i32(12, 4);
    b.i32(16, 2);
    return b;
}

inline void CheckGPSSynchronization(const GPSSynchronization &r)
{
    EXPECT_EQ(r.SyncTime, 44197.5);
    EXPECT_EQ(r.SynchPhase, 2);
    EXPECT_EQ(r.SynchMovement, 3);
    EXPECT_EQ(r.SynchDirection, 6);
    EXPECT_EQ(r.SatFlowBase, 1);
    EXPECT_EQ(r.SynchIntersection, 4);
    EXPECT_EQ(r.SynchArtery, 2);
}

// WindowPlacementRecord, 20 bytes; 17..19 pad.
inline HandBytes BuildWindowPlacement()
{
    HandBytes b(20);
    b.i32(0, 15);
    b.i32(4, 30);
    b.i32(8, 800);
    b.i32(12, 600);
    // State is the only byte after the four int32 values; pad bytes 17..19 are not written.
    b.u8(16, 1);
    return b;
}

inline void CheckWindowPlacement(const WindowPlacementRecord &r)
{
    EXPECT_EQ(r.Left, 15);
    EXPECT_EQ(r.Top, 30);
    EXPECT_EQ(r.Width, 800);
    EXPECT_EQ(r.Height, 600);
    EXPECT_EQ(r.State, 1);
}

// DiagramFont, 40 bytes: string[31], int32 size, style byte, 3 pad.
inline void WriteDiagramFont(HandBytes &b, std::size_t at, int seed)
{
    // "Font 5 Narrow" is 13 characters, well within the 31-byte field.
    b.text(at, "Font " + std::to_string(seed) + " Narrow");
    b.i32(at + 32, 7 + seed);
    // Style is a single bit picked by the seed: seeds 0..3 give 1, 2, 4 and 8, and seed 5 gives 2.
    b.u8(at + 36, static_cast<std::uint8_t>(1 << (seed % 4)));
}

inline void CheckDiagramFont(const DiagramFont &r, int seed)
{
    EXPECT_EQ(r.Name, "Font " + std::to_string(seed) + " Narrow");
    EXPECT_EQ(r.FontSize, 7 + seed);
    EXPECT_EQ(r.Style, 1 << (seed % 4));
}

inline HandBytes BuildDiagramFont()
{
    // Seed 5 must match the seed passed to CheckDiagramFont in the codec table.
    HandBytes b(40);
    WriteDiagramFont(b, 0, 5);
    return b;
}

// DiagramParmRecord, 212 bytes.
inline HandBytes BuildDiagramParms()
{
    HandBytes b(212);
    // Two bytes at 0 and 1; bytes 2..3 are not written, because the fonts start at 4.
    b.u8(0, 2);
    b.u8(1, 1);
    for (int i = 0; i < 4; ++i)
        WriteDiagramFont(b, 4 + 40 * static_cast<std::size_t>(i), i);
    b.u8(164, 0);
    // Bytes 165..167 are skipped, and the six floats then fill 168..191.
    b.f32(168, 7.25f);
    b.f32(172, 10.5f);
    b.f32(176, 0.75f);
    b.f32(180, 1.25f);
    b.f32(184, 27.5f);
    b.f32(188, 450.0f);
    // Three bytes at 192..194; bytes 195..211 are not written.
    b.u8(192, 3);
    b.u8(193, 0);
    b.u8(194, 12);
    return b;
}

inline void CheckDiagramParms(const DiagramParmRecord &r)
{
    EXPECT_EQ(r.DiagramType, 2);
    EXPECT_TRUE(r.BothRingsAllCycles);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("font " + std::to_string(i));
        CheckDiagramFont(r.Fonts[static_cast<std::size_t>(i)], i);
    }
    EXPECT_FALSE(r.CenterDiagramOnPage);
    EXPECT_EQ(r.Height, 7.25f);
    EXPECT_EQ(r.Width, 10.5f);
    EXPECT_EQ(r.TopMargin, 0.75f);
    EXPECT_EQ(r.LeftMargin, 1.25f);
    EXPECT_EQ(r.VScale, 27.5f);
    EXPECT_EQ(r.HScale, 450.0f);
    EXPECT_EQ(r.AutoVScale, 3);
    EXPECT_FALSE(r.AutoHScale);
    EXPECT_EQ(r.Zoom, 12);
}

// ArterialParmRecord, 160 bytes. OptimizeReference is an unaligned uint16 at 125.
inline HandBytes BuildArterialParms()
{
    HandBytes b(160);
    // DiagramName occupies 0..60 (one length byte plus 60), and ArterialNotes 61..121.
    b.text(0, "Main Street AM Peak");
    b.text(61, "Group 4");
    b.u8(122, 6);
    b.u8(123, 5);
    b.u8(124, 1);
    // Unlike every other multi-byte field, this one is at an odd offset. 0x0203 has two different
    // bytes, so a swapped byte order would decode to a different value.
    b.u16(125, 0x0203);
    b.f32(128, 22.5f);
    b.f32(132, 0.5f);
    b.f32(136, 45.5f);
    const std::uint8_t flow[4] = {0, 2, 3, 1};
    const std::uint8_t clip[4] = {1, 0, 1, 0};
    // ShowFlowCycle fills 140..143 and ShowClipBand 144..147; the clip bytes 1 and 0 are checked
    // as true and false.
    for (std::size_t i = 0; i < 4; ++i) {
        b.u8(140 + i, flow[i]);
        b.u8(144 + i, clip[i]);
    }
    return b;
}

inline void CheckArterialParms(const ArterialParmRecord &r)
{
    EXPECT_EQ(r.DiagramName, "Main Street AM Peak");
    EXPECT_EQ(r.ArterialNotes, "Group 4");
    EXPECT_EQ(r.ForwardDirection, 6);
    EXPECT_EQ(r.OffsetReference, 5);
    EXPECT_EQ(r.OneWay, 1);
    EXPECT_EQ(r.OptimizeReference, 0x0203);
    EXPECT_EQ(r.FeetPerVehicle, 22.5f);
    EXPECT_EQ(r.DispersionFactor, 0.5f);
    EXPECT_EQ(r.DispersionTime, 45.5f);
    EXPECT_EQ(r.ShowFlowCycle, (std::array<std::uint8_t, 4> {0, 2, 3, 1}));
    EXPECT_EQ(r.ShowClipBand, (std::array<bool, 4> {true, false, true, false}));
}

// LinkRef, 4 bytes.
inline HandBytes BuildLinkRef()
{
    HandBytes b(4);
    // 0x0102 has two different bytes, so reading the halves in the wrong order gives another
    // value.
    b.u16(0, 0x0102);
    b.u16(2, 7);
    return b;
}

// MovementRecord, 32 bytes: seven singles, SplitFixed, SplitPhase, 2 pad.
inline void WriteMovement(HandBytes &b, std::size_t at, int seed)
{
    // Every value is 16*seed plus a fraction below 16, so no two seeds share a value. For example,
    // seed 3 gives Split 48.5 and ClearanceLostTime 54.5.
    const float base = 16.0f * static_cast<float>(seed);
    const float fraction[7] = {0.5f, 1.25f, 2.75f, 3.5f, 4.25f, 5.75f, 6.5f};
    for (std::size_t k = 0; k < 7; ++k)
        b.f32(at + 4 * k, base + fraction[k]);
    b.u8(at + 28, 1);
    // SplitPhase at 29 is 20+seed; bytes 30..31 are pad.
    b.u8(at + 29, static_cast<std::uint8_t>(20 + seed));
}

inline void CheckMovement(const MovementRecord &r, int seed)
{
    const float base = 16.0f * static_cast<float>(seed);
    EXPECT_EQ(r.Split, base + 0.5f);
    EXPECT_EQ(r.SplitMin, base + 1.25f);
    EXPECT_EQ(r.FlashingDontWalkTime, base + 2.75f);
    EXPECT_EQ(r.SplitYellow, base + 3.5f);
    EXPECT_EQ(r.SplitRed, base + 4.25f);
    EXPECT_EQ(r.StartUpLostTime, base + 5.75f);
    EXPECT_EQ(r.ClearanceLostTime, base + 6.5f);
    EXPECT_TRUE(r.SplitFixed);
    EXPECT_EQ(r.SplitPhase, 20 + seed);
}

// LaneGroupRecord, 48 bytes.
inline void WriteLaneGroup(HandBytes &b, std::size_t at, int seed)
{
    // Four uint16 at 0..6, two bytes at 8 and 9, then bytes 10..11 left unwritten before the
    // floats.
    const auto s = static_cast<std::uint16_t>(seed);
    b.u16(at + 0, 1000 + s);
    b.u16(at + 2, 2000 + s);
    b.u16(at + 4, 1500 + s);
    b.u16(at + 6, 2 + s);
    b.u8(at + 8, 1);
    b.u8(at + 9, 1);
    for (std::size_t k = 0; k < 8; ++k)
        b.f32(at + 12 + 4 * k, 10.0f * static_cast<float>(seed) + static_cast<float>(k) + 0.25f);
    // Bytes 44 and 45 are the last fields; 46..47 are not written.
    b.u8(at + 44, 0);
    b.u8(at + 45, 1);
}

inline void CheckLaneGroup(const LaneGroupRecord &r, int seed)
{
    EXPECT_EQ(r.Volume, 1000 + seed);
    EXPECT_EQ(r.ConflictingPeds, 2000 + seed);
    EXPECT_EQ(r.IdealSatFlow, 1500 + seed);
    EXPECT_EQ(r.NumOfLanes, 2 + seed);
    EXPECT_TRUE(r.LanesShared);
    EXPECT_TRUE(r.HasParkingLane);
    const float base = 10.0f * static_cast<float>(seed) + 0.25f;
    EXPECT_EQ(r.VolumeMultiplier, base + 0);
    EXPECT_EQ(r.PeakHourFactor, base + 1);
    EXPECT_EQ(r.AverageWidth, base + 2);
    EXPECT_EQ(r.HeavyVehicles, base + 3);
    EXPECT_EQ(r.Grade, base + 4);
    EXPECT_EQ(r.ParkingManeuvers, base + 5);
    EXPECT_EQ(r.LaneUtilization, base + 6);
    EXPECT_EQ(r.Buses, base + 7);
    EXPECT_FALSE(r.UseDefaultLaneUtilization);
    EXPECT_TRUE(r.IsCentralBusinessDistrict);
}

// ApproachRecord, 284 bytes: movements at 4, speed at 132, lane groups at 136.
inline void WriteApproach(HandBytes &b, std::size_t at, int seed)
{
    // The modulo keeps these small byte values in range for any seed; seed 2 gives LeftPhaseSeq 3
    // and PedPhaseSeq 1.
    b.u8(at + 0, static_cast<std::uint8_t>(1 + seed % 5));
    b.u8(at + 1, static_cast<std::uint8_t>(1 + seed % 2));
    b.u8(at + 2, 1);
    b.u8(at + 3, 1);
    for (int m = 0; m < 4; ++m)
        WriteMovement(b, at + 4 + 32 * static_cast<std::size_t>(m), 4 * seed + m);
    b.f32(at + 132, 30.5f + static_cast<float>(seed));
    for (int g = 0; g < 3; ++g)
        WriteLaneGroup(b, at + 136 + 48 * static_cast<std::size_t>(g), 3 * seed + g);
    b.u16(at + 280, static_cast<std::uint16_t>(1700 + seed));
    // Byte 283 is the one unwritten byte of the approach.
    b.u8(at + 282, static_cast<std::uint8_t>(seed % 3));
}

inline void CheckApproach(const ApproachRecord &r, int seed)
{
    EXPECT_EQ(r.LeftPhaseSeq, 1 + seed % 5);
    EXPECT_EQ(r.PedPhaseSeq, 1 + seed % 2);
    EXPECT_TRUE(r.PermittedLeft);
    EXPECT_TRUE(r.RightTurnOnRed);
    for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE("movement " + std::to_string(m));
        CheckMovement(r.Movements[static_cast<std::size_t>(m)], 4 * seed + m);
    }
    EXPECT_EQ(r.Speed, 30.5f + static_cast<float>(seed));
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE("lane group " + std::to_string(g));
        CheckLaneGroup(r.LaneGroups[static_cast<std::size_t>(g)], 3 * seed + g);
    }
    EXPECT_EQ(r.DownStreamCapacity, 1700 + seed);
    EXPECT_EQ(r.ShowQueue, seed % 3);
}

// BandParm, 12 bytes: offset, width, action, 3 pad.
inline void WriteBandParm(HandBytes &b, std::size_t at, int seed)
{
    b.f32(at, 10.5f + static_cast<float>(seed));
    b.f32(at + 4, 20.25f + static_cast<float>(seed));
    b.u8(at + 8, static_cast<std::uint8_t>((seed + 4) % 7));
}

inline void CheckBandParm(const BandParm &r, int seed)
{
    EXPECT_EQ(r.BandOffset, 10.5f + static_cast<float>(seed));
    EXPECT_EQ(r.BandWidth, 20.25f + static_cast<float>(seed));
    EXPECT_EQ(r.BandAction, (seed + 4) % 7);
}

// IntersectionRecord, 1408 bytes: links at 144, approaches at 156, bands at 1292.
inline HandBytes BuildIntersection()
{
    HandBytes b(1408);
    // The two 61-byte texts fill 0..121, followed by bytes 122..123, floats at 124..139 and an
    // int32 at 140.
    b.text(0, "Elm & 5th");
    b.text(61, "Controller 17");
    b.u8(122, 7);
    b.u8(123, 2);
    b.f32(124, 1234.5f);
    b.f32(128, 10.25f);
    b.f32(132, -3.5f);
    b.f32(136, 42.5f);
    b.i32(140, 123456);
    for (std::size_t k = 0; k < 3; ++k) {
        // Three 4-byte LinkRef slots at 144..155; slot k holds (2+k, 10+k).
        b.u16(144 + 4 * k, static_cast<std::uint16_t>(2 + k));
        b.u16(146 + 4 * k, static_cast<std::uint16_t>(10 + k));
    }
    for (int a = 0; a < 4; ++a)
        WriteApproach(b, 156 + 284 * static_cast<std::size_t>(a), a);
    for (int d = 0; d < 2; ++d)
        for (int e = 0; e < 4; ++e)
            WriteBandParm(b, 1292 + 12 * static_cast<std::size_t>(4 * d + e), 4 * d + e);
    // The last two fields, at 1388 and 1389; bytes 1390..1407 are not written.
    b.u8(1388, 1);
    b.u8(1389, 5);
    return b;
}

inline void CheckIntersection(const IntersectionRecord &r)
{
    EXPECT_EQ(r.IntersectName, "Elm & 5th");
    EXPECT_EQ(r.IntersectionNotes, "Controller 17");
    EXPECT_EQ(r.OffsetReference, 7);
    EXPECT_EQ(r.AdjustedCycle, 2);
    EXPECT_EQ(r.Distance, 1234.5f);
    EXPECT_EQ(r.X, 10.25f);
    EXPECT_EQ(r.Y, -3.5f);
    EXPECT_EQ(r.Offset, 42.5f);
    EXPECT_EQ(r.IDNumber, 123456);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(r.Links[static_cast<std::size_t>(k)],
                  (LinkRef {static_cast<std::uint16_t>(2 + k), static_cast<std::uint16_t>(10 + k)}))
            << "slot " << k;
    for (int a = 0; a < 4; ++a) {
        SCOPED_TRACE("approach " + std::to_string(a));
        CheckApproach(r.Approaches[static_cast<std::size_t>(a)], a);
    }
    for (int d = 0; d < 2; ++d)
        for (int e = 0; e < 4; ++e) {
            SCOPED_TRACE("band " + std::to_string(d) + "/" + std::to_string(e));
            CheckBandParm(r.Bands[static_cast<std::size_t>(d)][static_cast<std::size_t>(e)],
                          4 * d + e);
        }
    EXPECT_TRUE(r.OffsetForSideStreet);
    EXPECT_EQ(r.ForwardDirection, 5);
}

// TTripLogPoint, 24 bytes of singles.
inline HandBytes BuildTripLogPoint()
{
    HandBytes b(24);
    // Six floats in storage order: Time, Longitude, Latitude, Altitude, Speed and Heading.
    const float v[6] = {0.25f, -1.5e-5f, 2.5e-5f, 12.5f, 13.75f, 3.125f};
    for (std::size_t k = 0; k < 6; ++k)
        b.f32(4 * k, v[k]);
    return b;
}

inline void CheckTripLogPoint(const TTripLogPoint &r)
{
    EXPECT_EQ(r.Time, 0.25f);
    EXPECT_EQ(r.Longitude, -1.5e-5f);
    EXPECT_EQ(r.Latitude, 2.5e-5f);
    EXPECT_EQ(r.Altitude, 12.5f);
    EXPECT_EQ(r.Speed, 13.75f);
    EXPECT_EQ(r.Heading, 3.125f);
}

// TTripLogHeader, 124 bytes; 116..123 reserved.
inline HandBytes BuildTripLogHeader()
{
    HandBytes b(124);
    // Name uses 0..63 (one length byte plus 63), then five doubles fill 64..103.
    b.text(0, "Run 3 northbound");
    b.f64(64, 44197.25);
    b.f64(72, 44197.0);
    b.f64(80, -1.3);
    b.f64(88, 0.75);
    b.f64(96, 215.5);
    b.u8(104, 0);
    // Byte 105 holds the Type, and CheckTripLogHeader expects the value 2 to decode as TripAfter.
    b.u8(105, 2);
    b.u8(106, 1);
    b.u8(107, 1);
    // Color is a uint32 at 108, followed by the TimeShift float at 112.
    b.u32(108, 0x00336699);
    b.f32(112, -2.5f);
    return b;
}

inline void CheckTripLogHeader(const TTripLogHeader &r)
{
    EXPECT_EQ(r.Name, "Run 3 northbound");
    EXPECT_EQ(r.StartTime, 44197.25);
    EXPECT_EQ(r.SyncTime, 44197.0);
    EXPECT_EQ(r.BaseLongitude, -1.3);
    EXPECT_EQ(r.BaseLatitude, 0.75);
    EXPECT_EQ(r.BaseAltitude, 215.5);
    EXPECT_EQ(r.Visible, 0);
    EXPECT_EQ(r.Type, TripAfter);
    EXPECT_EQ(r.CustomColor, 1);
    EXPECT_EQ(r.Downloaded, 1);
    EXPECT_EQ(r.Color, 0x00336699u);
    EXPECT_EQ(r.TimeShift, -2.5f);
}

// Annotation head, 40 bytes; 18..35 reserved, the text length at 36.
inline constexpr std::int32_t kAnnotationTextLength = 5;

inline HandBytes BuildAnnotationHead()
{
    HandBytes b(40);
    b.f32(0, 2500.5f);
    b.f32(4, 37.25f);
    b.i32(8, 2880);
    b.i32(12, 1440);
    // Shown is written as 0, the opposite of its default of 1, so a decoder that ignored the byte
    // would fail.
    b.u8(16, 0);
    b.u8(17, 1);
    b.i32(36, kAnnotationTextLength);
    return b;
}

inline void CheckAnnotationHead(const TDiagramAnnotation &r)
{
    EXPECT_EQ(r.Distance, 2500.5f);
    EXPECT_EQ(r.Time, 37.25f);
    EXPECT_EQ(r.Width, 2880);
    EXPECT_EQ(r.Height, 1440);
    EXPECT_EQ(r.Shown, 0);
    EXPECT_EQ(r.Transparent, 1);
}

// TGPSPositionMeasurement, 56 bytes: string[31], then three doubles.
inline HandBytes BuildPositionMeasurement()
{
    HandBytes b(56);
    // The name uses 0..31 (one length byte plus 31), so the doubles start at 32.
    b.text(0, "Survey point A");
    b.f64(32, 0.7);
    b.f64(40, -1.4);
    b.f64(48, 123.25);
    return b;
}

inline void CheckPositionMeasurement(const TGPSPositionMeasurement &r)
{
    EXPECT_EQ(r.Name, "Survey point A");
    EXPECT_EQ(r.Latitude, 0.7);
    EXPECT_EQ(r.Longitude, -1.4);
    EXPECT_EQ(r.Altitude, 123.25);
}

} // namespace korva::test
