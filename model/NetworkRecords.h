#pragma once

// The two network-wide records of a diagram file.

#include <array>
#include <cstdint>

namespace korva {

struct NetworkParameters
{
    static constexpr std::size_t Size = 28;

    std::int32_t ActiveDiagram = 0; // 1-based artery whose window was active when saved
    float CycleLength = 80.0f; // seconds
    bool SyncVScales = false;
    bool SyncHScales = false;
    std::uint8_t Zoom = 0; // network-view zoom index
    std::uint8_t WindowState = 0; // network view: 0 normal, 1 minimised, 2 maximised
    std::array<std::int32_t, 4> Rect {}; // network view: left, top, right, bottom

    bool operator==(const NetworkParameters &) const = default;
};

// Clock synchronisation of the GPS study, and the platoon-flow baseline.
struct GPSSynchronization
{
    static constexpr std::size_t Size = 36;

    double SyncTime = 0.0;
    std::uint8_t SynchPhase = 0;
    std::uint8_t SynchMovement = 0;
    std::uint8_t SynchDirection = 4;
    std::uint8_t SatFlowBase = 0;
    std::int32_t SynchIntersection = 0; // 0-based
    std::int32_t SynchArtery = 0; // 0-based

    bool operator==(const GPSSynchronization &) const = default;
};

void Encode(const NetworkParameters &r, std::uint8_t *out);
NetworkParameters DecodeNetworkParameters(const std::uint8_t *in);

void Encode(const GPSSynchronization &r, std::uint8_t *out);
GPSSynchronization DecodeGPSSynchronization(const std::uint8_t *in);

} // namespace korva
