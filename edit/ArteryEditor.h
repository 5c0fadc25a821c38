#pragma once

// What the artery dialog decides while the user edits: which controls are
// enabled or hidden, the one-way boxes, the direction label, the scales it
// previews, how its values are shown in the user's units and which values
// its fields accept. Everything is a function of the dialog's values, so the
// dialog only shows the answers.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/TextMeasure.h"

#include <array>
#include <cstdint>
#include <string>

namespace korva {

// The dialog's values: the artery's two records as edited so far.
struct TArteryEditValues
{
    DiagramParmRecord Diagram;
    ArterialParmRecord Arterial;
};

TArteryEditValues ArteryEditValuesOf(const TDiagramArterial &artery);

// The controls of one direction on the "D&irectional" page (0 forward,
// shown on the right; 1 reverse, shown on the left).
struct TDirectionControls
{
    bool OneWayChecked = false;
    bool OneWayEnabled = true;
    bool ShowFlowEnabled = false;
    bool ClipBandEnabled = true;

    bool operator==(const TDirectionControls &) const = default;
};

struct TArteryEditRules
{
    bool VehicleLengthEnabled = false;
    bool DispersionEnabled = false; // the "Platoon Dispersion" group
    bool HScaleVisible = true; // the scale, its label and "&Unlocked"
    bool BothRingsVisible = false; // "&Show Both Rings on All Cycles"
    bool MarginsEnabled = true;
    std::array<TDirectionControls, 2> Directions {};

    bool operator==(const TArteryEditRules &) const = default;
};

TArteryEditRules ArteryEditRules(const TArteryEditValues &values);

// The one-way state after the box under a direction was checked or cleared:
// checking it leaves the opposite direction without traffic (so the other
// box clears), clearing it makes the artery two-way again.
std::uint8_t OneWayAfterBox(std::uint8_t oneWay, int direction, bool checked);

// The five forward directions of the "&Artery" page, stored 0, 4, 5, 6, 7.
inline constexpr int ForwardDirectionChoiceCount = 5;
std::uint8_t ForwardDirectionOfChoice(int index);
int ChoiceOfForwardDirection(std::uint8_t direction); // 0 for anything else
// "North-bound": the label beside the direction arrow.
std::string BoundLabel(std::uint8_t direction);

// What the user just left or changed that may move a scale.
enum class TScaleTrigger { Height, VerticalLock, FontSize, Width, HorizontalLock };

// The automatic scales recomputed on a scratch artery holding the dialog's
// diagram values (and, for the horizontal one, the artery's distances).
float PreviewVerticalScale(const TNetwork &network, const DiagramParmRecord &values,
                           const TPreferences &prefs);
float PreviewHorizontalScale(const TDiagramArterial &artery, const DiagramParmRecord &values,
                             const TPreferences &prefs,
                             const TTextWidthInches &textWidth = ApproximateTextWidthInches);

// Puts the previewed scale into the values when the trigger calls for one
// (the vertical scale unless "Locked", after the height, its lock or a label
// font other than the band speed's; the horizontal one while "&Unlocked",
// after the width or its lock). True when a scale was recomputed.
bool FollowScales(const TNetwork &network, const TDiagramArterial &artery,
                  DiagramParmRecord &values, TScaleTrigger trigger, int fontRegion,
                  const TPreferences &prefs,
                  const TTextWidthInches &textWidth = ApproximateTextWidthInches);

// Page sizes and margins in the paper unit, the vertical scale in seconds
// per paper unit, the horizontal one in distance units per paper unit, the
// vehicle length in the vehicle-length unit; and back.
double PaperToDisplay(float inches, const TUnitsOfMeasure &units);
float PaperFromDisplay(double value, const TUnitsOfMeasure &units);
double VScaleToDisplay(float secondsPerInch, const TUnitsOfMeasure &units);
float VScaleFromDisplay(double value, const TUnitsOfMeasure &units);
double HScaleToDisplay(float feetPerInch, const TUnitsOfMeasure &units);
float HScaleFromDisplay(double value, const TUnitsOfMeasure &units);
double VehicleLengthToDisplay(float feet, const TUnitsOfMeasure &units);
float VehicleLengthFromDisplay(double value, const TUnitsOfMeasure &units);

// The fields with a lower bound: sizes, scales, the vehicle length and the
// dispersion time must be positive, margins not negative.
enum class TArteryField {
    Height,
    Width,
    TopMargin,
    LeftMargin,
    VScale,
    HScale,
    VehicleLength,
    DispersionTime
};
bool ArteryFieldAccepts(TArteryField field, double value);
bool ArteryValuesAcceptable(const TArteryEditValues &values);

} // namespace korva
