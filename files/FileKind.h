#pragma once

#include <cstdint>
#include <vector>

namespace korva {

enum class TFileKind { Diagram, Template, DiagramText, AAP, Unrecognised };

struct TDetectedKind
{
    TFileKind Kind = TFileKind::Unrecognised;
    int Version = 0; // diagram, template and AAP files
};

inline constexpr std::size_t FileKindProbeSize = 138;
inline constexpr int CurrentDiagramVersion = 13;

// Recognises a file from its first bytes (at most FileKindProbeSize are looked at).
TDetectedKind DetectFileKind(const std::uint8_t *data, std::size_t size);
inline TDetectedKind DetectFileKind(const std::vector<std::uint8_t> &bytes)
{
    return DetectFileKind(bytes.data(), bytes.size());
}

} // namespace korva
