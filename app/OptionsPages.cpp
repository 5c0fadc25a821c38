// The "Units", "Defaults" and "Desktop" pages.

#include "OptionsPages.h"

#include "OptionFields.h"
#include "VehicleLengthField.h"
#include "model/Enums.h"
#include "model/PreferenceRecords.h"
#include "model/Text1252.h"
#include "model/Units.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>

namespace korva {

namespace {

// Upper bound of both decimal-place spin boxes, so each accepts 0 to 9 places.
inline constexpr int MaxDecimalPlaces = 9;
inline constexpr int SplitUnitCount = 2; // percent, seconds
inline constexpr int LeftPhaseSeqCount = 4; // None, Lead, Lag, Lead+Lag
// The number of consecutive enum texts read from OffsetReferenceTextsId onward; it sets how many
// entries the combo offers.
inline constexpr int OffsetReferenceCount = 9;
inline constexpr int BandActionCount = 7;
// Upper bound of every seconds field: the five intersection times and the maximum dispersion time.
inline constexpr double MaxSeconds = 999.9;
// Passed as the maximum of the vehicle-length field built in ArteryDefaults.
inline constexpr double MaxVehicleFeet = 999.9;

// Binds a member of the preferences' Units record so a field can load it from and store it into
// TPreferences; the next two helpers do the same for Defaults and Desktop.
template<class T> TFieldRef<TUnitsOfMeasure, T> UnitsField(T TUnitsOfMeasure::*member)
{
    return Field(&TPreferences::Units, member);
}

template<class T> TFieldRef<TDefaultSettings, T> DefaultsField(T TDefaultSettings::*member)
{
    return Field(&TPreferences::Defaults, member);
}

template<class T> TFieldRef<TDesktopSettings, T> DesktopField(T TDesktopSettings::*member)
{
    return Field(&TPreferences::Desktop, member);
}

// Entry i of the list is word(i) for i from 0 to count-1, so a combo's index matches the argument
// the word function was asked with; the size is passed because a string_view need not end in a
// null.
QStringList Words(int count, std::string_view (*word)(int))
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QString::fromUtf8(word(i).data(), static_cast<qsizetype>(word(i).size()));
    return words;
}

// Reads ids firstId to firstId+count-1 in order; an id with no text gives an empty entry rather
// than being skipped, so positions stay aligned with the values (for example, four entries for the
// left-phase sequence even if one text is missing).
QStringList EnumTexts(int firstId, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        const std::string_view text = EnumText(firstId + i).value_or(std::string_view());
        texts << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return texts;
}

// One entry per zoom step, from ZoomText(0) to ZoomText(ZoomCount-1).
QStringList ZoomTexts()
{
    return Words(ZoomCount, ZoomText);
}

// The four units that the English and Metric buttons set.
struct TUnitSet
{
    // Each member is a combo index: Distance and VehicleLength index the distance-unit words,
    // DiagramSize the paper-unit words and Speed the speed-unit words.
    int Distance;
    int VehicleLength;
    int DiagramSize;
    int Speed;
};

// UnitFeet and UnitMeters are used directly as combo indices, so they must equal their positions
// in the DistanceUnitWord list.
inline constexpr TUnitSet EnglishUnits {UnitFeet, UnitFeet, 0, 2};
inline constexpr TUnitSet MetricUnits {UnitMeters, UnitMeters, 1, 4};

// The lambda copies the set and the four combo pointers, so it stays valid after this function
// returns; the button is the connection's context, so the connection ends with it. The combos must
// come in the order distance, vehicle length, diagram size, speed.
QPushButton *UnitSetButton(const QString &caption, const TUnitSet &set,
                           const std::array<QComboBox *, 4> &combos)
{
    auto *button = new QPushButton(caption);
    QObject::connect(button, &QPushButton::clicked, button, [set, combos] {
        combos[0]->setCurrentIndex(set.Distance);
        combos[1]->setCurrentIndex(set.VehicleLength);
        combos[2]->setCurrentIndex(set.DiagramSize);
        combos[3]->setCurrentIndex(set.Speed);
    });
    return button;
}

// Hands the vehicle-length unit combo back through the reference so the caller can tie it to the
// vehicle-length field on the defaults page.
QGroupBox *UnitsGroup(TOptionFields &fields, QComboBox *&vehicleLengthUnit)
{
    auto *group = new QGroupBox(QStringLiteral("Units of Measure"));
    auto *form = new QFormLayout(group);
    // Keeps the combos and spin boxes at their natural width instead of stretching them across the
    // group.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    QComboBox *distance = fields.combo("DistanceUnit", Words(DistanceUnitCount, DistanceUnitWord),
                                       UnitsField(&TUnitsOfMeasure::DistanceUnit));
    vehicleLengthUnit =
        fields.combo("VehicleLengthUnit", Words(DistanceUnitCount, DistanceUnitWord),
                     UnitsField(&TUnitsOfMeasure::VehicleLengthUnit));
    QComboBox *size = fields.combo("DiagramSizeUnit", Words(PaperUnitCount, PaperUnitWord),
                                   UnitsField(&TUnitsOfMeasure::DiagramSizeUnit));
    QComboBox *speed = fields.combo("SpeedUnit", Words(SpeedUnitCount, SpeedUnitWord),
                                    UnitsField(&TUnitsOfMeasure::SpeedUnit));
    form->addRow(QStringLiteral("&Distances"), distance);
    form->addRow(QStringLiteral("&Vehicle Lengths"), vehicleLengthUnit);
    form->addRow(QStringLiteral("Diagram Si&ze"), size);
    form->addRow(QStringLiteral("S&peeds"), speed);
    form->addRow(QStringLiteral("Spli&ts"),
                 fields.combo("SplitUnit", Words(SplitUnitCount, SplitUnitWord),
                              UnitsField(&TUnitsOfMeasure::SplitUnit)));
    // Offsets reuse the split word list, since both take the same two units.
    form->addRow(QStringLiteral("&Offsets"),
                 fields.combo("OffsetUnit", Words(SplitUnitCount, SplitUnitWord),
                              UnitsField(&TUnitsOfMeasure::OffsetUnit)));
    form->addRow(QStringLiteral("Split De&cimal Places"),
                 fields.spin("SplitDecimals", 0, MaxDecimalPlaces,
                             UnitsField(&TUnitsOfMeasure::SplitDecimals)));
    form->addRow(QStringLiteral("Offset Decimal Place&s"),
                 fields.spin("OffsetDecimals", 0, MaxDecimalPlaces,
                             UnitsField(&TUnitsOfMeasure::OffsetDecimals)));

    // This order must match the indices the UnitSetButton lambda writes to.
    const std::array<QComboBox *, 4> sets = {distance, vehicleLengthUnit, size, speed};
    auto *buttons = new QHBoxLayout;
    QPushButton *english = UnitSetButton(QStringLiteral("&English"), EnglishUnits, sets);
    english->setObjectName(QStringLiteral("EnglishUnits"));
    QPushButton *metric = UnitSetButton(QStringLiteral("&Metric"), MetricUnits, sets);
    metric->setObjectName(QStringLiteral("MetricUnits"));
    buttons->addWidget(english);
    buttons->addWidget(metric);
    buttons->addStretch();
    form->addRow(buttons);
    return group;
}

// Returns the left-phase label through the reference so the dialog can change its caption when the
// drive rule changes.
QGroupBox *IntersectionDefaults(TOptionFields &fields, QLabel *&leftPhaseLabel)
{
    auto *group = new QGroupBox(QStringLiteral("New Intersections"));
    auto *form = new QFormLayout(group);
    // Captures form and fields by reference, so it is only called while this function runs.
    auto seconds = [&](const char *name, const char *caption, float TDefaultSettings::*member) {
        form->addRow(QString::fromUtf8(caption),
                     fields.real(name, 1, MaxSeconds, DefaultsField(member)));
    };
    seconds("StartUpLostTime", "Start-&Up Lost Time (seconds)", &TDefaultSettings::StartUpLostTime);
    seconds("ClearanceLostTime", "&Clearance Lost Time (seconds)",
            &TDefaultSettings::ClearanceLostTime);
    seconds("FlashingDontWalkTime", "Flashing &Don't Walk Time (seconds)",
            &TDefaultSettings::FlashingDontWalkTime);
    seconds("YellowTime", "&Yellow Time (seconds)", &TDefaultSettings::YellowTime);
    seconds("AllRedTime", "All-R&ed Time (seconds)", &TDefaultSettings::AllRedTime);

    QComboBox *sequence =
        fields.combo("LeftPhaseSeq", EnumTexts(LeftPhaseSeqTextsId, LeftPhaseSeqCount),
                     DefaultsField(&TDefaultSettings::LeftPhaseSeq));
    // An explicit label, unlike the string rows, so its text can be replaced later; it starts with
    // the right-hand-traffic caption, and the buddy makes its mnemonic focus the combo.
    leftPhaseLabel = new QLabel(QString::fromLatin1(LeftPhaseCaption));
    leftPhaseLabel->setObjectName(QStringLiteral("LeftPhaseSeqLabel"));
    leftPhaseLabel->setBuddy(sequence);
    form->addRow(leftPhaseLabel, sequence);
    return group;
}

// Returns the composite vehicle-length field through the reference so the caller can link it to
// the unit combo.
QGroupBox *ArteryDefaults(TOptionFields &fields, TVehicleLengthField *&vehicleLength)
{
    auto *group = new QGroupBox(QStringLiteral("New Arteries"));
    auto *form = new QFormLayout(group);

    // Built by hand rather than through fields.real because the shown value depends on two
    // preferences; the label starts blank and is handed to TVehicleLengthField together with the
    // field.
    auto *length = new TScaledSimpleField(QStringLiteral("FeetPerVehicle"), 1, MaxVehicleFeet);
    auto *lengthLabel = new QLabel;
    lengthLabel->setObjectName(QStringLiteral("FeetPerVehicleLabel"));
    lengthLabel->setBuddy(length);
    vehicleLength = new TVehicleLengthField(length, lengthLabel);
    // Loading reads both the length in feet and the vehicle-length unit from the preferences,
    // while storing writes only the feet; the unit itself is stored by the VehicleLengthUnit
    // combo.
    fields.add(
        [vehicleLength](const TPreferences &p) {
            vehicleLength->load(p.Defaults.FeetPerVehicle, p.Units.VehicleLengthUnit);
        },
        [vehicleLength](TPreferences &p) { p.Defaults.FeetPerVehicle = vehicleLength->feet(); });
    form->addRow(lengthLabel, length);

    form->addRow(QStringLiteral("Platoon Dispersion &Factor"),
                 fields.real("DispersionFactor", 2, 9.99,
                             DefaultsField(&TDefaultSettings::DispersionFactor)));
    form->addRow(QStringLiteral("Maximum Dispersion &Time (seconds)"),
                 fields.real("DispersionTime", 1, MaxSeconds,
                             DefaultsField(&TDefaultSettings::DispersionTime)));
    // The three combos below take their entries from enum texts or zoom words, so each stored
    // value is a position in those lists.
    form->addRow(QStringLiteral("&Offset Reference Point"),
                 fields.combo("OffsetReference",
                              EnumTexts(OffsetReferenceTextsId, OffsetReferenceCount),
                              DefaultsField(&TDefaultSettings::OffsetReference)));
    form->addRow(QStringLiteral("Green &Band Action"),
                 fields.combo("BandAction", EnumTexts(BandActionTextsId, BandActionCount),
                              DefaultsField(&TDefaultSettings::BandAction)));
    form->addRow(QStringLiteral("&Zoom"),
                 fields.combo("Zoom", ZoomTexts(), DefaultsField(&TDefaultSettings::Zoom)));
    return group;
}

// Choice id 0 (most recently used) or 1 (specified) is what UseSpecifiedFolder holds.
TChoiceBox *FolderDefaults(TOptionFields &fields)
{
    TChoiceBox *use = fields.choice("UseSpecifiedFolder",
                                    QStringLiteral("At Start-Up, Open Diagram Files from the"),
                                    {{QStringLiteral("Most &Recently Used Folder"), 0},
                                     {QStringLiteral("&Specified Folder"), 1}},
                                    DefaultsField(&TDefaultSettings::UseSpecifiedFolder));
    auto *folder = new QLineEdit;
    folder->setObjectName(QStringLiteral("SpecifiedFolder"));
    folder->setMaxLength(static_cast<int>(SpecifiedFolderLength));
    // Only toggles of id 1 change the edit, so it is enabled exactly while "Specified Folder" is
    // checked.
    QObject::connect(use->buttons(), &QButtonGroup::idToggled, folder,
                     [folder](int id, bool checked) {
                         if (id == 1)
                             folder->setEnabled(checked);
                     });
    fields.add(
        [folder](const TPreferences &p) {
            // The stored path is in code page 1252 and is converted for display; the enabled state
            // is set from the stored flag at the same time.
            folder->setText(QString::fromStdString(Cp1252ToUtf8(p.Defaults.SpecifiedFolder)));
            folder->setEnabled(p.Defaults.UseSpecifiedFolder);
        },
        [folder](TPreferences &p) {
            // The text is cut to SpecifiedFolderLength UTF-16 units again before it is converted
            // back to code page 1252 and stored.
            const QString text = folder->text().left(static_cast<qsizetype>(SpecifiedFolderLength));
            p.Defaults.SpecifiedFolder = Utf8ToCp1252(text.toStdString());
        });
    // The folder edit goes into the choice box's own layout, under its two options.
    use->layout()->addWidget(folder);
    return use;
}

// One check box on the desktop page per entry, tied to a bool member of TDesktopSettings.
struct TDesktopFlag
{
    const char *Name;
    const char *Caption;
    bool TDesktopSettings::*Member;
};

// The entries become check boxes in this order; a new entry here needs nothing else to appear and
// be stored.
const TDesktopFlag kDesktopFlags[] = {
    {"ShowToolbar", "Show &Tool Bar at Start-Up", &TDesktopSettings::ShowToolbar},
    {"ShowStatusBar", "Show &Status Bar at Start-Up", &TDesktopSettings::ShowStatusBar},
    {"ShowHints", "Show &Hints", &TDesktopSettings::ShowHints},
};

} // namespace

// The value-initialised result starts with null pointers; the page and the drive-rule choice are
// returned so the dialog can react to the drive rule.
TUnitsPage MakeUnitsPage(TOptionFields &fields)
{
    TUnitsPage made {};
    made.Page = new QWidget;
    made.Page->setObjectName(QStringLiteral("UnitsPage"));
    auto *column = new QVBoxLayout(made.Page);
    column->addWidget(UnitsGroup(fields, made.VehicleLengthUnit));
    made.DriveRule = fields.choice("DriveRule", QStringLiteral("Traffic Drives on the"),
                                   Choices({"&Right-Hand Side", "&Left-Hand Side"}),
                                   Field(&TPreferences::Layout, &TLayoutSettings::DriveRule));
    column->addWidget(made.DriveRule);
    column->addStretch();
    return made;
}

// Intersection and folder defaults fill the left column and artery defaults the right one; the
// left-phase label and vehicle-length field are returned for the dialog to link.
TDefaultsPage MakeDefaultsPage(TOptionFields &fields)
{
    TDefaultsPage made {};
    made.Page = new QWidget;
    made.Page->setObjectName(QStringLiteral("DefaultsPage"));
    auto *columns = new QHBoxLayout(made.Page);
    auto *left = new QVBoxLayout;
    left->addWidget(IntersectionDefaults(fields, made.LeftPhaseLabel));
    left->addWidget(FolderDefaults(fields));
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(ArteryDefaults(fields, made.VehicleLength));
    right->addStretch();
    columns->addLayout(left);
    columns->addLayout(right);
    return made;
}

// The three flag check boxes come first, then the three two-way choices.
QWidget *MakeDesktopPage(TOptionFields &fields)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("DesktopPage"));
    auto *column = new QVBoxLayout(page);
    for (const TDesktopFlag &flag : kDesktopFlags)
        column->addWidget(
            fields.check(flag.Name, QString::fromUtf8(flag.Caption), DesktopField(flag.Member)));
    column->addWidget(fields.choice(
        "ShowSatFlow", QStringLiteral("Intersection Volumes Page Shows"),
        Choices({"&Ideal, Per-lane Saturation Flow ", "&Actual, Total Saturation Flow "}),
        DesktopField(&TDesktopSettings::ShowSatFlow)));
    // Explicit ids: the first option stores 1 and the second 0, so the shown order is the reverse
    // of the stored values.
    column->addWidget(fields.choice("FlatMovementButtons",
                                    QStringLiteral("Timings and Lanes Pages Show"),
                                    {{QStringLiteral("&Flat Movement Buttons"), 1},
                                     {QStringLiteral("&Protruding Movement Buttons"), 0}},
                                    DesktopField(&TDesktopSettings::FlatMovementButtons)));
    column->addWidget(fields.choice("BothRingsSumToCycleLength",
                                    QStringLiteral("Sum to the Cycle Length"),
                                    Choices({"Splits of &One Ring Only", "Splits of &Both Rings"}),
                                    DesktopField(&TDesktopSettings::BothRingsSumToCycleLength)));
    column->addStretch();
    return page;
}

} // namespace korva
