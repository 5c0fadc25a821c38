// The "Layout" page: what the diagrams show, on six tabs.

#include "OptionFields.h"
#include "OptionsPages.h"

#include <QFormLayout>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <span>

namespace korva {

namespace {

// Describes one checkbox: its object name, its caption with a mnemonic, and a pointer to the
// TLayoutSettings bool it edits. AddFlags walks the tables below in order, so each table's order
// is the order on screen.
struct TLayoutFlag
{
    const char *Name;
    const char *Caption;
    bool TLayoutSettings::*Member;
};

// Flags of the Splits tab.
const TLayoutFlag kSplitFlags[] = {
    {"ShowSplits", "Show &Splits", &TLayoutSettings::ShowSplits},
    {"ShowCrossStreetSplits", "Show &Cross-Street Splits", &TLayoutSettings::ShowCrossStreetSplits},
    {"ShowMinimumSplits", "Show &Minimum Splits", &TLayoutSettings::ShowMinimumSplits},
    {"ShowSplitUnits", "Show Split &Units", &TLayoutSettings::ShowSplitUnits},
    {"ShowSplitsJustOnce", "Show Splits in &One Cycle Only", &TLayoutSettings::ShowSplitsJustOnce},
};

// Flags of the Labels tab, placed between the offset line spin and the distance row.
const TLayoutFlag kOffsetFlags[] = {
    {"LabelOffsetWithLetter", "Label Offsets with \"&OS\"",
     &TLayoutSettings::LabelOffsetWithLetter},
    {"ShowOffsetUnits", "Show Offset &Units", &TLayoutSettings::ShowOffsetUnits},
};

// Flags of the Bands tab, placed above the decimal places spin.
const TLayoutFlag kBandFlags[] = {
    {"ShowBandSpeeds", "Show &Band Speeds", &TLayoutSettings::ShowBandSpeeds},
    {"ShowOneBandOnly", "Show &One Band per Direction Only", &TLayoutSettings::ShowOneBandOnly},
    {"FillGreenBand", "&Fill Green Bands with Color", &TLayoutSettings::FillGreenBand},
    {"ShowBandWidths", "Show Band &Widths", &TLayoutSettings::ShowBandWidths},
    {"LabelBandWidths", "&Label Band Widths with \"BW\"", &TLayoutSettings::LabelBandWidths},
    {"ShowBandWidthUnits", "Show Band Width &Units", &TLayoutSettings::ShowBandWidthUnits},
    {"ShowBandWidthArrow", "Show Band Width &Arrows", &TLayoutSettings::ShowBandWidthArrow},
};

// Flags of the Page tab.
const TLayoutFlag kPageFlags[] = {
    {"ShowDateAndTime", "Show &Date and Time", &TLayoutSettings::ShowDateAndTime},
    {"ShowFileName", "Show &File Name and Date/Time of Printout", &TLayoutSettings::ShowFileName},
    {"ShowVerticalScale", "Show Vertical &Scale on Printouts", &TLayoutSettings::ShowVerticalScale},
    {"StandardVScale", "Use a Standard &Vertical Scale", &TLayoutSettings::StandardVScale},
    {"StandardHScale", "Use a Standard &Horizontal Scale", &TLayoutSettings::StandardHScale},
};

// Flags of the Trip Plots tab, the only content of that tab.
const TLayoutFlag kTripPlotFlags[] = {
    {"ShowTripLogsInTitle", "Show Trip &Logs in the Title", &TLayoutSettings::ShowTripLogsInTitle},
    {"ShowRunNumbersAlways", "Always Show &Run Numbers", &TLayoutSettings::ShowRunNumbersAlways},
    {"ShowTripLogDateTime", "Show Trip Log &Date and Time", &TLayoutSettings::ShowTripLogDateTime},
};

// Upper bound of every line-count spin on the Labels tab.
inline constexpr int MaxLines = 9;
// Upper bound of both the major and the minor time mark spacing.
inline constexpr int MaxMarkSeconds = 999;

// Chains TPreferences::Layout with the given member, so each field built here reads and writes
// p.Layout.
template<class T> TFieldRef<TLayoutSettings, T> LayoutField(T TLayoutSettings::*member)
{
    return Field(&TPreferences::Layout, member);
}

// Each check is registered with fields, so it is loaded and stored together with the rest of the
// options.
void AddFlags(QVBoxLayout *column, TOptionFields &fields, std::span<const TLayoutFlag> flags)
{
    for (const TLayoutFlag &flag : flags)
        column->addWidget(
            fields.check(flag.Name, QString::fromUtf8(flag.Caption), LayoutField(flag.Member)));
}

// Fields keep their size hint instead of stretching across the tab.
QFormLayout *Form(QWidget *tab)
{
    auto *form = new QFormLayout(tab);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return form;
}

// The tab gets an object name so it can be found by name.
QWidget *Tab(QTabWidget *tabs, const char *name, const QString &title)
{
    auto *tab = new QWidget;
    tab->setObjectName(QString::fromLatin1(name));
    tabs->addTab(tab, title);
    return tab;
}

// Minor marks are on when their seconds are positive; turning them off
// keeps the spacing, negated.
void AddMinorMarks(QFormLayout *form, TOptionFields &fields)
{
    auto *shown = new QCheckBox(QStringLiteral("Show &Minor Time Marks"));
    shown->setObjectName(QStringLiteral("ShowMinorMarker"));
    // The spin's minimum of 1 means a stored zero cannot be shown as zero; it loads as 1.
    auto *seconds = new QSpinBox;
    seconds->setObjectName(QStringLiteral("SecondsPerMinorMark"));
    seconds->setRange(1, MaxMarkSeconds);
    // This tracks user toggles. The loader sets the enabled state itself as well, because toggled
    // is not emitted when the check already has the state being set.
    QObject::connect(shown, &QCheckBox::toggled, seconds, &QWidget::setEnabled);
    fields.add(
        [shown, seconds](const TPreferences &p) {
            // For example, stored -15 loads unchecked and disabled showing 15, and stored 5000
            // shows 999. llabs on the widened value keeps the most negative int32 from
            // overflowing.
            const std::int32_t stored = p.Layout.SecondsPerMinorMark;
            shown->setChecked(stored > 0);
            seconds->setEnabled(stored > 0);
            seconds->setValue(
                static_cast<int>(std::min<long long>(std::llabs(stored), MaxMarkSeconds)));
        },
        [shown, seconds](TPreferences &p) {
            // Checked with 30 stores 30; unchecked stores -30. Because the spin's minimum is 1, a
            // save never writes zero.
            p.Layout.SecondsPerMinorMark =
                shown->isChecked() ? seconds->value() : -seconds->value();
        });
    form->addRow(shown);
    form->addRow(QStringLiteral("Seconds per Mi&nor Time Mark"), seconds);
}

// The Time Marks tab: marker style, major spacing, then the minor mark check with its spacing.
void MakeTimeMarksTab(QWidget *tab, TOptionFields &fields)
{
    auto *form = Form(tab);
    form->addRow(fields.choice("TimeMarker", QStringLiteral("Time Markers"),
                               Choices({"&Tick Marks", "&Grid Lines"}),
                               LayoutField(&TLayoutSettings::TimeMarker)));
    form->addRow(QStringLiteral("&Seconds per Time Mark"),
                 fields.spin("SecondsPerMark", 1, MaxMarkSeconds,
                             LayoutField(&TLayoutSettings::SecondsPerMark)));
    AddMinorMarks(form, fields);
}

// Distances and travel times each pair their check with a line-count spin on a single form row.
void MakeLabelsTab(QWidget *tab, TOptionFields &fields)
{
    auto *form = Form(tab);
    form->addRow(
        QStringLiteral("&Intersection Name Lines"),
        fields.spin("IntnNamesLines", 1, MaxLines, LayoutField(&TLayoutSettings::IntnNamesLines)));
    form->addRow(fields.choice("OffsetPosition", QStringLiteral("Offsets"),
                               Choices({"&Not Shown", "&Below the Intersection Names",
                                        "Ne&xt to the Offset Reference Point"}),
                               LayoutField(&TLayoutSettings::OffsetPosition)));
    form->addRow(
        QStringLiteral("Offset &Line below the Names"),
        fields.spin("OffsetLines", 0, MaxLines, LayoutField(&TLayoutSettings::OffsetLines)));
    auto *offsetFlags = new QVBoxLayout;
    AddFlags(offsetFlags, fields, kOffsetFlags);
    form->addRow(offsetFlags);
    form->addRow(
        fields.check("ShowDistances", QStringLiteral("Show &Distances"),
                     LayoutField(&TLayoutSettings::ShowDistances)),
        fields.spin("DistanceLines", 0, MaxLines, LayoutField(&TLayoutSettings::DistanceLines)));
    form->addRow(fields.check("ShowTravelTimes", QStringLiteral("Show Tra&vel Times"),
                              LayoutField(&TLayoutSettings::ShowTravelTimes)),
                 fields.spin("TravelTimeLines", 0, MaxLines,
                             LayoutField(&TLayoutSettings::TravelTimeLines)));
}

// The stretch keeps the checks and the choice at the top of the tab.
void MakeSplitsTab(QWidget *tab, TOptionFields &fields)
{
    auto *column = new QVBoxLayout(tab);
    AddFlags(column, fields, kSplitFlags);
    column->addWidget(fields.choice(
        "SplitsLabel", QStringLiteral("Label Splits with"),
        Choices({"&Arrows", "&Letter Initials (e.g., NT, SL, etc.)", "&Phase Numbers"}),
        LayoutField(&TLayoutSettings::SplitsLabel)));
    column->addStretch();
}

void MakeBandsTab(QWidget *tab, TOptionFields &fields)
{
    auto *column = new QVBoxLayout(tab);
    AddFlags(column, fields, kBandFlags);
    auto *places = new QFormLayout;
    places->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Band widths are shown with 0 through 9 decimals.
    places->addRow(QStringLiteral("Band Width &Decimal Places"),
                   fields.spin("BandWidthDecimalPlaces", 0, 9,
                               LayoutField(&TLayoutSettings::BandWidthDecimalPlaces)));
    column->addLayout(places);
    column->addWidget(fields.choice("SolidFlowFills", QStringLiteral("Platoon Flows"),
                                    Choices({"Dot &Patterns", "&Solid Colors"}),
                                    LayoutField(&TLayoutSettings::SolidFlowFills)));
    column->addStretch();
}

void MakePageTab(QWidget *tab, TOptionFields &fields)
{
    auto *column = new QVBoxLayout(tab);
    AddFlags(column, fields, kPageFlags);
    column->addWidget(fields.choice("Orientation", QStringLiteral("Default Page Orientation"),
                                    Choices({"&Portrait", "&Landscape"}),
                                    LayoutField(&TLayoutSettings::Orientation)));
    column->addStretch();
}

void MakeTripPlotsTab(QWidget *tab, TOptionFields &fields)
{
    auto *column = new QVBoxLayout(tab);
    AddFlags(column, fields, kTripPlotFlags);
    column->addStretch();
}

} // namespace

// All six tabs register their fields into the same TOptionFields, so the caller loads and stores
// them together. The tab order here is the order the tabs appear in.
QTabWidget *MakeLayoutTabs(TOptionFields &fields)
{
    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("LayoutTabs"));
    MakeTimeMarksTab(Tab(tabs, "TimeMarksTab", QStringLiteral("Time Marks")), fields);
    MakeLabelsTab(Tab(tabs, "LabelsTab", QStringLiteral("Labels")), fields);
    MakeSplitsTab(Tab(tabs, "SplitsTab", QStringLiteral("Splits")), fields);
    MakeBandsTab(Tab(tabs, "BandsTab", QStringLiteral("Bands")), fields);
    MakePageTab(Tab(tabs, "PageTab", QStringLiteral("Page")), fields);
    MakeTripPlotsTab(Tab(tabs, "TripPlotsTab", QStringLiteral("Trip Plots")), fields);
    return tabs;
}

} // namespace korva
