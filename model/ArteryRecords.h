#pragma once

// The persistent records of one artery and its diagram.

#include <array>
#include <cstdint>
#include <string>

namespace korva {

struct WindowPlacementRecord
{
    static constexpr std::size_t Size = 20;

    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint8_t State = 0; // 0 normal, 1 minimised, 2 maximised

    bool operator==(const WindowPlacementRecord &) const = default;
};

enum DiagramFontStyle : std::uint8_t {
    FontBold = 1,
    FontItalic = 2,
    FontUnderline = 4,
    FontStrikeOut = 8,
};

struct DiagramFont
{
    static constexpr std::size_t Size = 40;
    static constexpr std::size_t NameLength = 31;

    std::string Name = "Arial"; // Windows-1252 bytes
    std::int32_t FontSize = 11; // points
    std::uint8_t Style = 0; // DiagramFontStyle bits

    bool operator==(const DiagramFont &) const = default;
};

// Index of each label font of a diagram.
enum DiagramFontIndex : std::uint8_t {
    TitleFont = 0,
    IntersectionNameFont = 1,
    BandSpeedFont = 2,
    SplitFont = 3,
};

struct DiagramParmRecord
{
    static constexpr std::size_t Size = 212;
    static constexpr std::size_t SizeV11 = 196;

    std::uint8_t DiagramType = 0;
    bool BothRingsAllCycles = false;
    std::array<DiagramFont, 4> Fonts {
        {{"Arial", 11, 0}, {"Arial", 11, 0}, {"Arial", 9, 0}, {"Arial", 8, 0}}};
    bool CenterDiagramOnPage = true;
    float Height = 6.5f; // inches
    float Width = 9.0f; // inches
    float TopMargin = 1.0f; // inches
    float LeftMargin = 1.0f; // inches
    float VScale = 0.0f; // seconds per inch
    float HScale = 300.0f; // feet per inch
    std::uint8_t AutoVScale = 1; // 0 locked, k: the scale shows k+1 cycles
    bool AutoHScale = true;
    std::uint8_t Zoom = 0;

    bool operator==(const DiagramParmRecord &) const = default;
};

struct ArterialParmRecord
{
    static constexpr std::size_t Size = 160;
    static constexpr std::size_t SizeV11 = 144;
    static constexpr std::size_t TextLength = 60;

    std::string DiagramName; // Windows-1252 bytes
    std::string ArterialNotes; // Windows-1252 bytes
    std::uint8_t ForwardDirection = 0; // 0, or a compass direction 4..7
    std::uint8_t OffsetReference = 0;
    std::uint8_t OneWay = 2; // direction without traffic; 2 = two-way
    std::uint16_t OptimizeReference = 0;
    float FeetPerVehicle = 25.0f;
    float DispersionFactor = 0.35f;
    float DispersionTime = 999.9f;
    std::array<std::uint8_t, 4> ShowFlowCycle {1, 1, 1, 1};
    std::array<bool, 4> ShowClipBand {};

    bool operator==(const ArterialParmRecord &) const = default;
};

void Encode(const WindowPlacementRecord &r, std::uint8_t *out);
WindowPlacementRecord DecodeWindowPlacement(const std::uint8_t *in);

void Encode(const DiagramFont &r, std::uint8_t *out);
DiagramFont DecodeDiagramFont(const std::uint8_t *in);

void Encode(const DiagramParmRecord &r, std::uint8_t *out);
DiagramParmRecord DecodeDiagramParms(const std::uint8_t *in);

void Encode(const ArterialParmRecord &r, std::uint8_t *out);
ArterialParmRecord DecodeArterialParms(const std::uint8_t *in);

} // namespace korva
