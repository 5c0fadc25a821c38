#pragma once

// The stored connection and tracking options of the GPS window: 44 bytes,
// the binary settings value "GPSConnection".

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korva {

struct TGPSConnectionSettings
{
    static constexpr std::size_t Size = 44;

    std::uint8_t ReceiverType = 0; // 0 NMEA, 1 Earthmate, 2 Garmin
    std::uint16_t PortNumber = 1;
    std::uint32_t Baud = 4800;
    std::uint16_t DataBits = 8;
    std::uint16_t StopBits = 1;
    std::uint8_t Parity = 0;
    bool DTROn = false;
    std::uint8_t HWFlow = 10;
    std::uint8_t SWFlow = 0;
    bool MakeSoundsForBandExclusion = false;
    float SecondsOfTolerance = 3.0f;
    bool MarkAllPositions = false;
    bool MarkAllTimes = false;
    std::uint32_t Interruption = 7;
    bool MakeSoundsForTrackingStatus = true;
    bool AutoSaveWhenRecording = true;
    std::uint32_t SaveFrequency = 15;

    bool operator==(const TGPSConnectionSettings &) const = default;
};

std::vector<std::uint8_t> EncodeGPSConnection(const TGPSConnectionSettings &settings);
// The stored bytes over the defaults: a shorter value leaves the defaults of
// the bytes it lacks, bytes past the record are ignored. Always true.
bool DecodeGPSConnection(const std::vector<std::uint8_t> &bytes, TGPSConnectionSettings &settings);

// Choosing a receiver type sets that type's serial defaults.
void ApplyReceiverTypeDefaults(TGPSConnectionSettings &settings, std::uint8_t type);

} // namespace korva
