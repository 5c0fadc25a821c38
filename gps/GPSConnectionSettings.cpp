/*
 * Converts the stored GPS connection record to and from its fixed 44-byte form, and sets serial
 * defaults for each receiver type. Encoding and decoding both run the single Layout below, so each
 * field's offset is written in one place and cannot differ between the two directions.
 */
#include "gps/GPSConnectionSettings.h"

#include "model/ByteCodec.h"

#include <algorithm>

namespace korva {

// One offset and width per field, run by both the encoder and the decoder; bytes this layout does
// not name, such as 1, 16 to 19, 30, 31, 38 and 39, are never touched by it.
template<class Io, class R>
requires IsRecord<R, TGPSConnectionSettings>
void Layout(Io &io, R &r)
{
    io.u8(0, r.ReceiverType);
    io.u16(2, r.PortNumber);
    io.u32(4, r.Baud);
    io.u16(8, r.DataBits);
    io.u16(10, r.StopBits);
    io.u8(12, r.Parity);
    io.flag(13, r.DTROn);
    io.u8(14, r.HWFlow);
    io.u8(15, r.SWFlow);
    io.flag(20, r.MakeSoundsForBandExclusion);
    io.f32(24, r.SecondsOfTolerance);
    io.flag(28, r.MarkAllPositions);
    io.flag(29, r.MarkAllTimes);
    io.u32(32, r.Interruption);
    io.flag(36, r.MakeSoundsForTrackingStatus);
    io.flag(37, r.AutoSaveWhenRecording);
    io.u32(40, r.SaveFrequency);
}

std::vector<std::uint8_t> EncodeGPSConnection(const TGPSConnectionSettings &settings)
{
    std::vector<std::uint8_t> bytes(TGPSConnectionSettings::Size);
    EncodeRecord(settings, bytes.data());
    return bytes;
}

bool DecodeGPSConnection(const std::vector<std::uint8_t> &bytes, TGPSConnectionSettings &settings)
{
    // Starting from the encoded defaults lets a short value keep the defaults of its missing
    // bytes. For example, a 20-byte value keeps the defaults of bytes 20 to 43, and copy_n bounded
    // by min ignores anything past byte 44.
    std::vector<std::uint8_t> merged = EncodeGPSConnection(TGPSConnectionSettings {});
    std::copy_n(bytes.begin(), std::min(bytes.size(), merged.size()), merged.begin());
    settings = DecodeRecord<TGPSConnectionSettings>(merged.data());
    return true;
}

void ApplyReceiverTypeDefaults(TGPSConnectionSettings &settings, std::uint8_t type)
{
    struct TDefaults
    {
        std::uint32_t Baud;
        std::uint8_t HWFlow;
        bool DTROn;
    };
    // Indexed by receiver type 0 to 2. Any other type returns before anything is written, so
    // ReceiverType keeps its old value too. For example, type 1 gives 9600 baud, HWFlow 0 and DTR
    // on.
    static constexpr TDefaults Types[] = {{4800, 10, false}, {9600, 0, true}, {9600, 2, true}};
    if (type >= std::size(Types))
        return;
    settings.ReceiverType = type;
    settings.Baud = Types[type].Baud;
    settings.HWFlow = Types[type].HWFlow;
    settings.SWFlow = 0;
    settings.DTROn = Types[type].DTROn;
}

} // namespace korva
