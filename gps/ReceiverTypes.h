#pragma once

// The receiver types the connection settings choose between, and the one
// place that creates a receiver of a type.

#include "gps/GPSReceiver.h"

#include <memory>

namespace korva {

// Gpsd is beyond the three types the connection settings store.
enum class TReceiverType : std::uint8_t { NMEA, Earthmate, Garmin, Gpsd };

std::unique_ptr<TGPSReceiver> CreateReceiver(TReceiverType type, std::unique_ptr<TGPSPort> port,
                                             TGPSClock &clock, TPrompter &prompter);

} // namespace korva
