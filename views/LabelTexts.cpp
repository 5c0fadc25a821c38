/*
 * Builds the strings of a diagram's labels from raw values and the preferences. Splits and offsets
 * arrive as percent of the intersection's own cycle: InUnit keeps them as percent for unit 0 or
 * turns them into seconds of that cycle, FixedText writes them with a fixed count of decimals, and
 * UnitSuffix adds the unit when the layout shows units. Band widths are formatted separately,
 * dropping trailing zeros and adding thousands commas. No call keeps state, and TitleDateText
 * follows the default QLocale.
 */
#include "views/LabelTexts.h"

#include "model/DriveRule.h"
#include "model/Enums.h"
#include "model/Units.h"
#include "views/DiagramStyle.h"

#include <QLocale>
#include <cmath>
#include <cstdio>

namespace korva {

namespace {

QString UnitSuffix(std::uint8_t unit)
{
    // Any unit other than 0 reads as seconds, the same split InUnit makes, so the suffix always
    // matches the converted number.
    return unit == 0 ? QStringLiteral(" %") : QStringLiteral(" sec");
}

// Percent of the own cycle in a split or offset unit (0 percent, 1 seconds).
double InUnit(double percent, double ownCycle, std::uint8_t unit)
{
    // Example: 25 percent of an 80 s cycle in unit 1 gives 25 * 80 / 100 = 20 seconds.
    return unit == 0 ? percent : percent * ownCycle / 100.0;
}

QString FirstLetter(std::string_view text)
{
    // Only the first byte is taken, read as Latin-1; an empty name adds nothing to the initials
    // instead of failing.
    return text.empty() ? QString() : QString(QLatin1Char(text.front()));
}

} // namespace

QString FixedText(double value, int decimals)
{
    char text[64];
    // The number is formatted as plain ASCII, which is why fromLatin1 is enough to read it back.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return QString::fromLatin1(text);
}

QString SplitValueText(double percent, double ownCycle, const TPreferences &prefs)
{
    QString text =
        FixedText(InUnit(percent, ownCycle, prefs.Units.SplitUnit), prefs.Units.SplitDecimals);
    if (prefs.Layout.ShowSplitUnits)
        text += UnitSuffix(prefs.Units.SplitUnit);
    return text;
}

QString MinimumSplitText(double seconds, double ownCycle, const TPreferences &prefs)
{
    // Seconds go back to percent so SplitValueText can convert once more: 20 s of an 80 s cycle is
    // 25 percent, which unit 1 shows as 20 again. A cycle of zero or less gives 0 and never
    // divides by zero.
    return SplitValueText(ownCycle > 0 ? seconds * 100.0 / ownCycle : 0.0, ownCycle, prefs);
}

QString OffsetText(double percent, double ownCycle, const TPreferences &prefs, bool withLetter)
{
    QString text = withLetter ? QStringLiteral("OS:") : QString();
    text +=
        FixedText(InUnit(percent, ownCycle, prefs.Units.OffsetUnit), prefs.Units.OffsetDecimals);
    if (prefs.Layout.ShowOffsetUnits)
        text += UnitSuffix(prefs.Units.OffsetUnit);
    return text;
}

QString LetterInitials(const TDiagramArterial &artery, const IntersectionLink &x, int approach,
                       int movement, int driveRule)
{
    const int forward = EffectiveDirection(artery, x);
    // The artery's forward direction at this intersection combined with the approach picks the
    // direction's text; an absent text falls back to an empty view and adds no letter.
    const auto direction = EnumText(DirectionTextsId + ApproachDirectionName(forward, approach));
    const auto name = EnumText(MovementTextsId + movement);
    const std::string movementName =
        DriveRuleText(name ? *name : std::string_view(), driveRule, true);
    return FirstLetter(direction ? *direction : std::string_view()) + FirstLetter(movementName);
}

QString PhasePrefix(int phase)
{
    return QString(QChar(PhiChar)) + QString::number(phase) + QLatin1Char(' ');
}

QString BandSpeedText(float mph, const TPreferences &prefs, int direction)
{
    const QString speed = QString::fromStdString(FormatSpeed(mph, prefs.Units.SpeedUnit));
    // Direction 0 is forward, with the arrow after the speed; every other value is read as
    // reverse, with the arrow in front.
    if (direction == 0)
        return speed + QLatin1Char(' ') + QChar(RightArrowChar);
    return QString(QChar(LeftArrowChar)) + QLatin1Char(' ') + speed;
}

QString BandWidthText(double seconds, const TLayoutSettings &layout, int direction)
{
    // Optional decimals: trailing zeros and a bare decimal point go.
    QString number = FixedText(seconds, layout.BandWidthDecimalPlaces);
    // The check for a point keeps whole numbers such as "100" from losing their zeros. Example
    // with 2 decimals: "12.50" becomes "12.5", and "3.00" becomes "3." and then "3".
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    // A small negative rounded to nothing, such as -0.001 with 2 decimals, ends as "-0" after
    // trimming and is shown as "0".
    if (number == QLatin1String("-0"))
        number = QStringLiteral("0");
    // Thousands separators in the whole part.
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const qsizetype digitsEnd = point < 0 ? number.size() : point;
    const qsizetype digitsStart = number.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Commas go in from the right, so earlier positions stay valid. Example: "1234567.5" has
    // digitsEnd 7, giving "1234,567.5" and then "1,234,567.5"; for "-1234", digitsStart 1 stops
    // the loop after "-1,234".
    for (qsizetype at = digitsEnd - 3; at > digitsStart; at -= 3)
        number.insert(at, QLatin1Char(','));

    QString text = layout.LabelBandWidths ? QStringLiteral("BW:") + number : number;
    if (layout.ShowBandWidthUnits)
        text += QLatin1Char('s');
    if (layout.ShowBandWidthArrow)
        text += QLatin1Char(' ') + QChar(direction == 0 ? RightArrowChar : LeftArrowChar);
    return text;
}

QString DistanceText(float feet, const TPreferences &prefs)
{
    return QString::fromStdString(FormatDistance(feet, prefs.Units.DistanceUnit, true));
}

QString TitleDateText(const QDateTime &when)
{
    const QLocale locale;
    // Weekday abbreviation, ". ", short date, a blank, short time, then two blanks, all in the
    // default locale's formats.
    return locale.toString(when.date(), QStringLiteral("ddd")) + QStringLiteral(". ")
        + locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(when.time(), QLocale::ShortFormat) + QStringLiteral("  ");
}

} // namespace korva
