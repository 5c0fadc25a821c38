/*
 * Helpers for the artery dialog. They read the current values, decide which controls are enabled
 * or visible, and convert the one-way boxes and forward-direction choice to the stored values and
 * back. They also preview automatic scales on scratch arteries, so the real artery is not changed,
 * and convert sizes and scales between stored and display units. The last two check each field's
 * range. Each ToDisplay and FromDisplay pair undo each other.
 */
#include "ArteryEditor.h"

#include "model/Enums.h"
#include "model/Scales.h"
#include "model/Units.h"

namespace korva {

TArteryEditValues ArteryEditValuesOf(const TDiagramArterial &artery)
{
    return {artery.DiagramParms, artery.ArterialParms};
}

TArteryEditRules ArteryEditRules(const TArteryEditValues &values)
{
    const std::uint8_t type = values.Diagram.DiagramType;
    const bool platoon = type == DtPlatoonProgression;
    TArteryEditRules rules;
    rules.VehicleLengthEnabled = platoon;
    rules.DispersionEnabled = platoon;
    rules.HScaleVisible = type != DtTimeLocation;
    rules.BothRingsVisible = type == DtTimeLocation;
    rules.MarginsEnabled = !values.Diagram.CenterDiagramOnPage;
    const std::uint8_t noTraffic = values.Arterial.OneWay;
    // OneWay holds the index of the direction without traffic. For example, 0 makes box 0
    // unchecked and disabled and box 1 checked and enabled, while 2 leaves both boxes unchecked
    // and enabled.
    for (int d = 0; d < 2; ++d) {
        TDirectionControls &c = rules.Directions[static_cast<std::size_t>(d)];
        const bool carriesTraffic = noTraffic != d;
        // A checked box leaves the opposite direction without traffic.
        c.OneWayChecked = noTraffic == 1 - d;
        c.OneWayEnabled = carriesTraffic;
        c.ShowFlowEnabled = platoon && carriesTraffic;
        c.ClipBandEnabled = carriesTraffic;
    }
    return rules;
}

std::uint8_t OneWayAfterBox(std::uint8_t oneWay, int direction, bool checked)
{
    // Checking box 1 gives 0. Unchecking box 1 gives 2 only when OneWay was 0; otherwise the value
    // is kept.
    if (checked)
        return static_cast<std::uint8_t>(1 - direction);
    return oneWay == 1 - direction ? std::uint8_t {2} : oneWay;
}

std::uint8_t ForwardDirectionOfChoice(int index)
{
    // Choices 1 up to ForwardDirectionChoiceCount minus one map to index plus 3, so 2 gives 5;
    // choice 0 or any out-of-range index gives DirRight.
    return index >= 1 && index < ForwardDirectionChoiceCount ? static_cast<std::uint8_t>(index + 3)
                                                             : std::uint8_t {DirRight};
}

int ChoiceOfForwardDirection(std::uint8_t direction)
{
    // Direction 5 gives back choice 2, and any value that is not a compass direction gives choice
    // 0.
    return IsCompassDirection(direction) ? direction - 3 : 0;
}

std::string BoundLabel(std::uint8_t direction)
{
    const auto name = EnumText(DirectionTextsId + direction);
    // A missing direction text gives just "-bound".
    return std::string(name ? *name : "") + "-bound";
}

float PreviewVerticalScale(const TNetwork &network, const DiagramParmRecord &values,
                           const TPreferences &prefs)
{
    TDiagramArterial scratch;
    scratch.DiagramParms = values;
    RecomputeVerticalScale(network, scratch, prefs);
    return scratch.DiagramParms.VScale;
}

float PreviewHorizontalScale(const TDiagramArterial &artery, const DiagramParmRecord &values,
                             const TPreferences &prefs, const TTextWidthInches &textWidth)
{
    TDiagramArterial scratch;
    scratch.DiagramParms = values;
    // Only the distances are copied; they are all the horizontal scale is computed from here.
    for (const auto &x : artery.intersections()) {
        auto copy = std::make_unique<IntersectionLink>();
        copy->Distance = x->Distance;
        scratch.appendIntersection(std::move(copy));
    }
    RecomputeHorizontalScale(scratch, prefs, textWidth);
    return scratch.DiagramParms.HScale;
}

bool FollowScales(const TNetwork &network, const TDiagramArterial &artery,
                  DiagramParmRecord &values, TScaleTrigger trigger, int fontRegion,
                  const TPreferences &prefs, const TTextWidthInches &textWidth)
{
    switch (trigger) {
    case TScaleTrigger::FontSize:
        // A change to the band speed font leaves both scales alone; any other font change goes on
        // to the vertical check.
        if (fontRegion == BandSpeedFont)
            return false;
        [[fallthrough]];
    case TScaleTrigger::Height:
    case TScaleTrigger::VerticalLock:
        if (values.AutoVScale == 0)
            return false;
        values.VScale = PreviewVerticalScale(network, values, prefs);
        return true;
    case TScaleTrigger::Width:
    case TScaleTrigger::HorizontalLock:
        if (!values.AutoHScale)
            return false;
        values.HScale = PreviewHorizontalScale(artery, values, prefs, textWidth);
        return true;
    }
    return false;
}

double PaperToDisplay(float inches, const TUnitsOfMeasure &units)
{
    // Paper sizes are divided by the factor here, while the per-inch scales below are multiplied
    // by it; the FromDisplay functions do the reverse of each.
    return static_cast<double>(inches) / PaperFactor(units.DiagramSizeUnit);
}

float PaperFromDisplay(double value, const TUnitsOfMeasure &units)
{
    return static_cast<float>(value * PaperFactor(units.DiagramSizeUnit));
}

double VScaleToDisplay(float secondsPerInch, const TUnitsOfMeasure &units)
{
    return static_cast<double>(secondsPerInch) * PaperFactor(units.DiagramSizeUnit);
}

float VScaleFromDisplay(double value, const TUnitsOfMeasure &units)
{
    return static_cast<float>(value / PaperFactor(units.DiagramSizeUnit));
}

double HScaleToDisplay(float feetPerInch, const TUnitsOfMeasure &units)
{
    // The horizontal scale relates distance to paper length, so both factors apply.
    return static_cast<double>(feetPerInch) * DistanceFactor(units.DistanceUnit)
        * PaperFactor(units.DiagramSizeUnit);
}

float HScaleFromDisplay(double value, const TUnitsOfMeasure &units)
{
    return static_cast<float>(value
                              / (static_cast<double>(DistanceFactor(units.DistanceUnit))
                                 * PaperFactor(units.DiagramSizeUnit)));
}

double VehicleLengthToDisplay(float feet, const TUnitsOfMeasure &units)
{
    return static_cast<double>(feet) * DistanceFactor(units.VehicleLengthUnit);
}

float VehicleLengthFromDisplay(double value, const TUnitsOfMeasure &units)
{
    return DistanceFromDisplay(value, units.VehicleLengthUnit);
}

bool ArteryFieldAccepts(TArteryField field, double value)
{
    switch (field) {
    case TArteryField::TopMargin:
    case TArteryField::LeftMargin:
        // Margins may be zero. Every other field, including height, width, both scales, vehicle
        // length and dispersion time, must be strictly positive.
        return value >= 0.0;
    default:
        return value > 0.0;
    }
}

bool ArteryValuesAcceptable(const TArteryEditValues &values)
{
    const DiagramParmRecord &d = values.Diagram;
    const ArterialParmRecord &a = values.Arterial;
    using F = TArteryField;
    // OneWay, the forward direction and the offset reference are not checked here.
    return ArteryFieldAccepts(F::Height, d.Height) && ArteryFieldAccepts(F::Width, d.Width)
        && ArteryFieldAccepts(F::TopMargin, d.TopMargin)
        && ArteryFieldAccepts(F::LeftMargin, d.LeftMargin)
        && ArteryFieldAccepts(F::VScale, d.VScale) && ArteryFieldAccepts(F::HScale, d.HScale)
        && ArteryFieldAccepts(F::VehicleLength, a.FeetPerVehicle)
        && ArteryFieldAccepts(F::DispersionTime, a.DispersionTime);
}

} // namespace korva
