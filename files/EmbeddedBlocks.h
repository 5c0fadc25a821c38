#pragma once

// The blocks a diagram file embeds besides the network records: trip logs,
// annotations and intersection position measurements.

#include "files/ByteStream.h"
#include "model/Annotation.h"
#include "model/PositionMeasurement.h"
#include "model/TripLog.h"

#include <memory>
#include <vector>

namespace korva {

// One log as the block stores it: header, reading count, readings.
void WriteTripLog(TByteWriter &out, const TTripLog &log);
void WriteTripLogs(TByteWriter &out, const TTripLogCollection &logs);
// Reads a trip-log block; false when the stream ends or holds an impossible
// count (the logs read completely before that are kept in logs). Each log
// keeps only readings later than the one before, and has its derived values.
bool ReadTripLogs(TByteReader &in, int fileVersion, std::vector<std::unique_ptr<TTripLog>> &logs);

void WriteAnnotation(TByteWriter &out, const TDiagramAnnotation &annotation);
bool ReadAnnotation(TByteReader &in, int fileVersion, TDiagramAnnotation &annotation);

void WriteMeasurements(TByteWriter &out, const std::vector<TGPSPositionMeasurement> &measurements);
bool ReadMeasurements(TByteReader &in, std::vector<TGPSPositionMeasurement> &measurements);

} // namespace korva
