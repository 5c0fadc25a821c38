/*
 * Builds the receiver for a chosen type, with one case per enumerator, moving the port into it and
 * passing the clock and prompter by reference.
 */
#include "gps/ReceiverTypes.h"

#include "gps/EarthmateReceiver.h"
#include "gps/GarminReceiver.h"
#include "gps/GpsdReceiver.h"
#include "gps/NMEAReceiver.h"

namespace korva {

std::unique_ptr<TGPSReceiver> CreateReceiver(TReceiverType type, std::unique_ptr<TGPSPort> port,
                                             TGPSClock &clock, TPrompter &prompter)
{
    switch (type) {
    case TReceiverType::NMEA:
        return std::make_unique<TNMEAStandardGPSReceiver>(std::move(port), clock, prompter);
    case TReceiverType::Earthmate:
        return std::make_unique<TEarthmateGPSReceiver>(std::move(port), clock, prompter);
    case TReceiverType::Garmin:
        return std::make_unique<TGarminGPSReceiver>(std::move(port), clock, prompter);
    case TReceiverType::Gpsd:
        return std::make_unique<TGpsdReceiver>(std::move(port), clock, prompter);
    }
    // Reached only by a value outside the enumerators, which yields no receiver.
    return nullptr;
}

} // namespace korva
