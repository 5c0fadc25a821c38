/*
 * Serialises the variable-length blocks of a diagram stream: trip logs, annotations and
 * intersection position measurements, each as a fixed-size head or count followed by its items.
 * Readers take a whole block's bytes before decoding any of it and fail on a cut stream or a
 * negative count; writers put counts in the width their readers expect.
 */
#include "EmbeddedBlocks.h"

#include <algorithm>

namespace korva {

void WriteTripLog(TByteWriter &out, const TTripLog &log)
{
    Encode(log.Header, out.append(TTripLogHeader::Size));
    out.write(static_cast<std::int32_t>(log.Points.size()));
    // All readings go in one appended block, each encoded at its own fixed offset.
    std::uint8_t *at = out.append(log.Points.size() * TTripLogPoint::Size);
    for (const TTripLogPoint &point : log.Points) {
        Encode(point, at);
        at += TTripLogPoint::Size;
    }
}

void WriteTripLogs(TByteWriter &out, const TTripLogCollection &logs)
{
    out.write(static_cast<std::int32_t>(logs.size()));
    for (std::size_t i = 0; i < logs.size(); ++i)
        WriteTripLog(out, logs.at(i));
}

bool ReadTripLogs(TByteReader &in, int fileVersion, std::vector<std::unique_ptr<TTripLog>> &logs)
{
    std::int32_t count = 0;
    if (!in.read(count) || count < 0)
        return false;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t *header = in.take(TTripLogHeader::Size);
        std::int32_t n = 0;
        if (!header || !in.read(n) || n < 0)
            return false;
        // The n readings are taken as one block before any is decoded, so a cut log adds nothing
        // to logs.
        const std::uint8_t *points = in.take(static_cast<std::size_t>(n) * TTripLogPoint::Size);
        if (!points)
            return false;
        auto log = std::make_unique<TTripLog>();
        log->Header = DecodeTripLogHeader(header);
        if (fileVersion <= 12) {
            // Type, custom colour and the download mark came with version 13.
            log->Header.Type = TripNeither;
            log->Header.CustomColor = 0;
            log->Header.Downloaded = 0;
        }
        if (log->Header.Type >= TripLogTypeCount)
            log->Header.Type = TripNeither; // an index into colours and tallies
        log->Points.resize(static_cast<std::size_t>(n));
        for (TTripLogPoint &point : log->Points) {
            point = DecodeTripLogPoint(points);
            points += TTripLogPoint::Size;
        }
        // Readings not later than the one before are removed before the derived values are
        // prepared, so those values see only increasing times.
        log->RemoveNonIncreasingTimes();
        log->PrepareDerivedValues();
        logs.push_back(std::move(log));
    }
    return true;
}

void WriteAnnotation(TByteWriter &out, const TDiagramAnnotation &annotation)
{
    EncodeHead(annotation, out.append(TDiagramAnnotation::HeadSize));
    out.write(annotation.RichText.data(), annotation.RichText.size());
}

bool ReadAnnotation(TByteReader &in, int fileVersion, TDiagramAnnotation &annotation)
{
    const std::uint8_t *head = in.take(TDiagramAnnotation::HeadSize);
    if (!head)
        return false;
    // The head gives the rich-text length; the transparency field is cleared for older versions
    // even when the length then proves invalid.
    const std::int32_t length = DecodeHead(head, annotation);
    if (fileVersion <= 12)
        annotation.Transparent = 0; // no transparency before version 13
    if (length < 0)
        return false;
    const std::uint8_t *text = in.take(static_cast<std::size_t>(length));
    if (!text)
        return false;
    annotation.RichText.assign(reinterpret_cast<const char *>(text),
                               static_cast<std::size_t>(length));
    return true;
}

void WriteMeasurements(TByteWriter &out, const std::vector<TGPSPositionMeasurement> &measurements)
{
    // At most 65535 measurements are written, so the count fits the 16-bit field the reader reads
    // and matches the items that follow.
    const auto count =
        static_cast<std::uint16_t>(std::min<std::size_t>(measurements.size(), 0xFFFF));
    out.write(count);
    for (std::size_t i = 0; i < count; ++i)
        Encode(measurements[i], out.append(TGPSPositionMeasurement::Size));
}

bool ReadMeasurements(TByteReader &in, std::vector<TGPSPositionMeasurement> &measurements)
{
    std::uint16_t count = 0;
    if (!in.read(count))
        return false;
    // The whole block is taken first, so a cut stream leaves measurements unchanged.
    const std::uint8_t *at = in.take(std::size_t {count} * TGPSPositionMeasurement::Size);
    if (!at)
        return false;
    measurements.resize(count);
    for (TGPSPositionMeasurement &m : measurements) {
        m = DecodePositionMeasurement(at);
        at += TGPSPositionMeasurement::Size;
    }
    return true;
}

} // namespace korva
