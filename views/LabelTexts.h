#pragma once

// The texts of a diagram's labels: splits and offsets in their units, band
// speeds and widths, letter initials and phase numbers, distances and
// travel times, and the title's date.

#include "model/Network.h"
#include "model/Preferences.h"

#include <QDateTime>
#include <QString>

namespace korva {

// A split (percent of the intersection's own cycle) in the split unit with
// its decimals, followed by " %" or " sec" when the units are shown.
QString SplitValueText(double percent, double ownCycle, const TPreferences &prefs);
// A minimum split (seconds) converted to the split unit, formatted alike.
QString MinimumSplitText(double seconds, double ownCycle, const TPreferences &prefs);
// An offset (percent of the own cycle) in the offset unit; "OS:" in front
// when asked for.
QString OffsetText(double percent, double ownCycle, const TPreferences &prefs, bool withLetter);

// "NT", "SL": the approach's direction name and the movement's name, each by
// its first letter, the movement named for the drive rule.
QString LetterInitials(const TDiagramArterial &artery, const IntersectionLink &x, int approach,
                       int movement, int driveRule);
// Phi and the controller phase number, "φ2 ".
QString PhasePrefix(int phase);

// "35 mph →" forward, "← 35 mph" reverse.
QString BandSpeedText(float mph, const TPreferences &prefs, int direction);
// "##,##0." with the band-width decimals: "BW:" before, then "s" and the
// direction arrow after, as the layout asks.
QString BandWidthText(double seconds, const TLayoutSettings &layout, int direction);

// The distance between two intersections: "500 ft", "0.1894 mi".
QString DistanceText(float feet, const TPreferences &prefs);

// A number with a fixed count of decimals, as "%.*f" writes it.
QString FixedText(double value, int decimals);

// The date and time of drawing as the title shows it, followed by two blanks.
QString TitleDateText(const QDateTime &when);

} // namespace korva
