/*
 * Turns the preference record into nested JSON, with one object per section and each value under
 * its field's name. DumpPreferences calls one helper per section, and the section objects are
 * built independently, so their order of construction does not matter. Floating-point values go
 * through JsonSingle and text through JsonText, while integers, flags and enumerations are written
 * as they are.
 */
#include "PrefsJson.h"

#include "model/DiagramColorNames.h"

namespace korva {

namespace {

// All unit choices and decimal counts are written unconverted.
Json DumpUnits(const TUnitsOfMeasure &u)
{
    return Json {{"DistanceUnit", u.DistanceUnit},
                 {"VehicleLengthUnit", u.VehicleLengthUnit},
                 {"DiagramSizeUnit", u.DiagramSizeUnit},
                 {"SpeedUnit", u.SpeedUnit},
                 {"SplitUnit", u.SplitUnit},
                 {"OffsetUnit", u.OffsetUnit},
                 {"SplitDecimals", u.SplitDecimals},
                 {"OffsetDecimals", u.OffsetDecimals}};
}

Json DumpDefaults(const TDefaultSettings &d)
{
    // The time and length defaults are floats, so they pass through JsonSingle. The folder name is
    // text and passes through JsonText.
    return Json {{"StartUpLostTime", JsonSingle(d.StartUpLostTime)},
                 {"ClearanceLostTime", JsonSingle(d.ClearanceLostTime)},
                 {"FlashingDontWalkTime", JsonSingle(d.FlashingDontWalkTime)},
                 {"YellowTime", JsonSingle(d.YellowTime)},
                 {"AllRedTime", JsonSingle(d.AllRedTime)},
                 {"FeetPerVehicle", JsonSingle(d.FeetPerVehicle)},
                 {"DispersionFactor", JsonSingle(d.DispersionFactor)},
                 {"DispersionTime", JsonSingle(d.DispersionTime)},
                 {"OffsetReference", d.OffsetReference},
                 {"BandAction", d.BandAction},
                 {"LeftPhaseSeq", d.LeftPhaseSeq},
                 {"Zoom", d.Zoom},
                 {"UseSpecifiedFolder", d.UseSpecifiedFolder},
                 {"SpecifiedFolder", JsonText(d.SpecifiedFolder)}};
}

Json DumpLayout(const TLayoutSettings &l)
{
    return Json {{"TimeMarker", l.TimeMarker},
                 {"OffsetPosition", l.OffsetPosition},
                 {"SecondsPerMark", l.SecondsPerMark},
                 {"IntnNamesLines", l.IntnNamesLines},
                 {"OffsetLines", l.OffsetLines},
                 {"DistanceLines", l.DistanceLines},
                 {"TravelTimeLines", l.TravelTimeLines},
                 {"SecondsPerMinorMark", l.SecondsPerMinorMark},
                 {"ShowMinorMarker", l.SecondsPerMinorMark > 0},
                 {"ShowDateAndTime", l.ShowDateAndTime},
                 {"ShowBandSpeeds", l.ShowBandSpeeds},
                 {"ShowOneBandOnly", l.ShowOneBandOnly},
                 {"FillGreenBand", l.FillGreenBand},
                 {"LabelOffsetWithLetter", l.LabelOffsetWithLetter},
                 {"ShowOffsetUnits", l.ShowOffsetUnits},
                 {"ShowSplits", l.ShowSplits},
                 {"ShowCrossStreetSplits", l.ShowCrossStreetSplits},
                 {"ShowMinimumSplits", l.ShowMinimumSplits},
                 {"ShowSplitUnits", l.ShowSplitUnits},
                 {"SplitsLabel", l.SplitsLabel},
                 {"ShowDistances", l.ShowDistances},
                 {"ShowTravelTimes", l.ShowTravelTimes},
                 {"ShowFileName", l.ShowFileName},
                 {"ShowVerticalScale", l.ShowVerticalScale},
                 {"StandardVScale", l.StandardVScale},
                 {"StandardHScale", l.StandardHScale},
                 {"SolidFlowFills", l.SolidFlowFills},
                 {"Orientation", l.Orientation},
                 {"DriveRule", l.DriveRule},
                 {"ShowTripLogsInTitle", l.ShowTripLogsInTitle},
                 {"ShowRunNumbersAlways", l.ShowRunNumbersAlways},
                 {"ShowTripLogDateTime", l.ShowTripLogDateTime},
                 {"ShowBandWidths", l.ShowBandWidths},
                 {"LabelBandWidths", l.LabelBandWidths},
                 {"ShowBandWidthUnits", l.ShowBandWidthUnits},
                 {"ShowSplitsJustOnce", l.ShowSplitsJustOnce},
                 {"ShowBandWidthArrow", l.ShowBandWidthArrow},
                 {"BandWidthDecimalPlaces", l.BandWidthDecimalPlaces}};
}

// Each region's colour as stored (0x00BBGGRR).
Json DumpColors(const TDiagramColors &c)
{
    // One entry per region, indexed 0 to DiagramColorCount minus 1, each keyed by the name
    // DiagramColorRegionName gives for that index.
    Json colors = Json::object();
    for (int region = 0; region < DiagramColorCount; ++region)
        colors[std::string(DiagramColorRegionName(region))] =
            c.Colors[static_cast<std::size_t>(region)];
    return colors;
}

Json DumpDesktop(const TDesktopSettings &d)
{
    // The desktop flags are copied as they are.
    return Json {{"ShowToolbar", d.ShowToolbar},
                 {"ShowStatusBar", d.ShowStatusBar},
                 {"ShowHints", d.ShowHints},
                 {"ShowSatFlow", d.ShowSatFlow},
                 {"FlatMovementButtons", d.FlatMovementButtons},
                 {"VoiceCommands", d.VoiceCommands},
                 {"VoiceAcknowledgement", d.VoiceAcknowledgement},
                 {"BothRingsSumToCycleLength", d.BothRingsSumToCycleLength}};
}

} // namespace

Json DumpPreferences(const TPreferences &prefs)
{
    // These five keys name the sections of the printed JSON, and the prefs subcommand adds
    // SettingsFile beside them.
    return Json {{"UnitsOfMeasure", DumpUnits(prefs.Units)},
                 {"Defaults", DumpDefaults(prefs.Defaults)},
                 {"Layout", DumpLayout(prefs.Layout)},
                 {"Colors", DumpColors(prefs.Colors)},
                 {"Desktop", DumpDesktop(prefs.Desktop)}};
}

} // namespace korva
