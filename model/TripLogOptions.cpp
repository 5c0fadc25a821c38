/*
 * Lays out the trip-log analysis options as a 96-byte record and converts them to and from a byte
 * vector.
 */
#include "model/TripLogOptions.h"

#include "model/ByteCodec.h"

namespace korva {

template<class Io, class R>
requires IsRecord<R, TTripLogOptions>
void Layout(Io &io, R &r)
{
    io.f32(0, r.StopSpeed);
    io.f32(4, r.MovingSpeed);
    io.f32(8, r.SpeedThreshold1);
    io.f32(12, r.SpeedThreshold2);
    // Bytes 16 to 19, 41 to 43 and 48 to 63 are not written by this layout.
    io.flag(20, r.PlotDesignSpeed);
    io.flag(21, r.PlotAverageSpeed);
    io.flag(22, r.PlotAverageLinkSpeed);
    io.flag(23, r.PlotOnlyAverages);
    io.f32(24, r.MaxSpeedRatio);
    io.f32(28, r.FilterMinDistance);
    io.f32(32, r.FilterMaxSpeedAcceleration);
    io.f32(36, r.FilterMaxAcceleration);
    io.u8(40, r.FilterReference);
    io.f32(44, r.FilterMaxSpeedDifference);
    // Column k sits at byte 64 + k, so the 31 columns fill bytes 64 to 94, and the static_assert
    // below leaves byte 95 past them.
    for (std::size_t k = 0; k < r.ReportColumns.size(); ++k)
        io.flag(64 + k, r.ReportColumns[k]);
}

static_assert(64 + TripReportColumnCount + 1 == TTripLogOptions::Size);

std::vector<std::uint8_t> EncodeTripLogOptions(const TTripLogOptions &options)
{
    // The vector starts zero-filled, so the bytes the layout skips are stored as 0.
    std::vector<std::uint8_t> bytes(TTripLogOptions::Size);
    EncodeRecord(options, bytes.data());
    return bytes;
}

bool DecodeTripLogOptions(const std::vector<std::uint8_t> &bytes, TTripLogOptions &options)
{
    // Any other length, shorter or longer, is refused.
    if (bytes.size() != TTripLogOptions::Size)
        return false;
    options = DecodeRecord<TTripLogOptions>(bytes.data());
    return true;
}

} // namespace korva
