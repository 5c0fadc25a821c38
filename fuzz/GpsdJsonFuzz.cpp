// The gpsd client (its JSON reports) on damaged input, whole and in pieces.

#include "GpsFuzzTrace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return korva::fuzz::FuzzGpsReceiver(korva::TReceiverType::Gpsd, data, size);
}
