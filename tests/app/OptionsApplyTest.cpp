/*
 * Checks the preferences dialog against the five preference records it edits. Each test fills
 * prefs, opens the dialog on them with a settings store of its own, changes controls and presses
 * Apply, OK or Cancel. Apply writes the controls into prefs and calls the apply hook with what the
 * change means. OK does the same and also writes all five records to the store, which storedAgain
 * reads back from the same file. Cancel leaves prefs as the last Apply left them. Records are
 * compared through their encoded bytes, so a change to any field shows.
 */
#include "OptionsTestUtil.h"
#include "model/DriveRule.h"
#include "model/PreferenceRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

namespace korva::test {
namespace {

// Joins the encoded units, defaults, layout, colours and desktop records in that order, so one
// comparison covers every byte of all five.
std::vector<std::uint8_t> AllRecordBytes(const TPreferences &p)
{
    std::vector<std::uint8_t> bytes;
    for (const auto &record :
         {EncodeUnits(p.Units), EncodeDefaults(p.Defaults), EncodeLayout(p.Layout),
          EncodeColors(p.Colors), EncodeDesktop(p.Desktop)})
        bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// A set of preferences with every field off its default.
TPreferences EveryFieldChanged()
{
    TPreferences p;
    p.Units = {UnitYards, UnitKilometers, 1, 3, 0, 0, 2, 3};
    p.Defaults.StartUpLostTime = 2.5f;
    p.Defaults.ClearanceLostTime = 1.5f;
    p.Defaults.FlashingDontWalkTime = 7.0f;
    p.Defaults.YellowTime = 4.0f;
    p.Defaults.AllRedTime = 1.0f;
    p.Defaults.FeetPerVehicle = 22.0f;
    p.Defaults.DispersionFactor = 0.5f;
    p.Defaults.DispersionTime = 120.0f;
    p.Defaults.OffsetReference = 8;
    p.Defaults.BandAction = 6;
    p.Defaults.LeftPhaseSeq = 3;
    p.Defaults.Zoom = 18;
    p.Defaults.UseSpecifiedFolder = true;
    p.Defaults.SpecifiedFolder = "/home/traffic/diagrams";
    TLayoutSettings &l = p.Layout;
    l.TimeMarker = 1;
    l.OffsetPosition = OffsetsBelowNames;
    l.SecondsPerMark = 20;
    l.IntnNamesLines = 3;
    l.OffsetLines = 2;
    l.DistanceLines = 3;
    l.TravelTimeLines = 4;
    l.SecondsPerMinorMark = 5;
    l.ShowDateAndTime = false;
    l.ShowBandSpeeds = false;
    l.ShowOneBandOnly = true;
    l.FillGreenBand = false;
    l.LabelOffsetWithLetter = true;
    l.ShowOffsetUnits = false;
    l.ShowSplits = false;
    l.ShowCrossStreetSplits = true;
    l.ShowMinimumSplits = true;
    l.ShowSplitUnits = false;
    l.SplitsLabel = SplitLabelPhaseNumbers;
    l.ShowDistances = true;
    l.ShowTravelTimes = true;
    l.ShowFileName = false;
    l.ShowVerticalScale = false;
    l.StandardVScale = true;
    l.StandardHScale = true;
    l.SolidFlowFills = 1;
    l.Orientation = 0;
    l.DriveRule = 1;
    l.ShowTripLogsInTitle = false;
    l.ShowRunNumbersAlways = false;
    l.ShowTripLogDateTime = false;
    l.ShowBandWidths = false;
    l.LabelBandWidths = true;
    l.ShowBandWidthUnits = false;
    l.ShowSplitsJustOnce = true;
    l.ShowBandWidthArrow = false;
    l.BandWidthDecimalPlaces = 2;
    // Each colour gets a distinct value, i+1 times 0x010203, so a region that ends up with another
    // region's colour shows in the bytes.
    for (std::size_t i = 0; i < p.Colors.Colors.size(); ++i)
        p.Colors.Colors[i] = 0x010203u * static_cast<std::uint32_t>(i + 1);
    p.Desktop = {false, false, false, 1, true, true, 0, true};
    return p;
}

TEST_F(OptionsDlgTest, ApplyWithoutEditsChangesNoByteOfAnyRecord)
{
    // Both the default preferences and a set with every field changed must come through an Apply
    // with no edits unchanged. This catches any control that rounds a value or maps it onto a
    // nearby choice.
    for (const TPreferences &start : {TPreferences(), EveryFieldChanged()}) {
        prefs = start;
        auto dialog = open();
        Click(*dialog, QStringLiteral("Apply"));
        EXPECT_EQ(AllRecordBytes(prefs), AllRecordBytes(start));
    }
}

TEST_F(OptionsDlgTest, ControlsShowTheRecords)
{
    // The captions and states expected below follow from the values EveryFieldChanged sets.
    prefs = EveryFieldChanged();
    auto dialog = open();
    EXPECT_EQ(Control<QSpinBox>(*dialog, "IntnNamesLines")->value(), 3);
    EXPECT_EQ(Control<QSpinBox>(*dialog, "SecondsPerMark")->value(), 20);
    EXPECT_EQ(Control<QComboBox>(*dialog, "Zoom")->currentText(), "500%");
    EXPECT_EQ(Control<QComboBox>(*dialog, "BandAction")->currentText(), "Clip/Start");
    EXPECT_EQ(Control<QComboBox>(*dialog, "OffsetReference")->currentText(),
              "End of arterial phase walk");
    EXPECT_EQ(Control<QComboBox>(*dialog, "LeftPhaseSeq")->currentText(), "Lead+Lag");
    EXPECT_EQ(Control<QComboBox>(*dialog, "SpeedUnit")->currentText(), "meters/sec");
    EXPECT_EQ(Control<QLineEdit>(*dialog, "SpecifiedFolder")->text(), "/home/traffic/diagrams");
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Grid Lines"))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Phase Numbers"))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Solid Colors"))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Portrait"))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Left-Hand Side"))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Actual, Total Saturation Flow "))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Flat Movement Buttons"))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("Splits of &Both Rings"))->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(*dialog, "ShowSplits")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(*dialog, "ShowMinimumSplits")->isChecked());
}

TEST_F(OptionsDlgTest, DefaultsShowAsTheFirstStartHasThem)
{
    // With prefs left at their defaults, each radio group and combo box shows the choice the
    // program has on its first start.
    auto dialog = open();
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Tick Marks"))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Arrows"))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("Dot &Patterns"))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Landscape"))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Right-Hand Side"))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Ideal, Per-lane Saturation Flow "))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("&Protruding Movement Buttons"))->isChecked());
    EXPECT_TRUE(Button(*dialog, QStringLiteral("Splits of &One Ring Only"))->isChecked());
    EXPECT_EQ(Control<QComboBox>(*dialog, "BandAction")->currentText(), "Taper");
    EXPECT_EQ(Control<QComboBox>(*dialog, "LeftPhaseSeq")->currentText(), "Lead");
    EXPECT_EQ(Control<QComboBox>(*dialog, "Zoom")->currentText(), "To Fit");
    EXPECT_EQ(Control<QDoubleSpinBox>(*dialog, "DispersionTime")->text(), "999.9");
}

TEST_F(OptionsDlgTest, ApplyThenCancelKeepsTheValuesButStoresNone)
{
    auto dialog = open();
    Control<QCheckBox>(*dialog, "ShowBandSpeeds")->setChecked(false);
    Control<QSpinBox>(*dialog, "SecondsPerMark")->setValue(15);
    // Apply copies the edits into prefs; the Cancel after it closes the dialog as rejected but
    // does not undo them.
    Click(*dialog, QStringLiteral("Apply"));
    Click(*dialog, QStringLiteral("Cancel"));

    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(prefs.Layout.ShowBandSpeeds);
    EXPECT_EQ(prefs.Layout.SecondsPerMark, 15);
    // Nothing was stored: a fresh store on the same file finds none of the five records.
    const auto stored = storedAgain();
    for (const char *value : {"UnitsOfMeasure", "Defaults", "Layout", "Colors", "Desktop"})
        EXPECT_FALSE(stored->binaryValue(QString::fromLatin1(value))) << value;
}

TEST_F(OptionsDlgTest, CancelDropsEditsThatWereNotApplied)
{
    auto dialog = open();
    Control<QCheckBox>(*dialog, "ShowBandSpeeds")->setChecked(false);
    Control<QComboBox>(*dialog, "Zoom")->setCurrentIndex(8);
    // Cancel without an Apply leaves every record byte at its default and never calls the hook.
    Click(*dialog, QStringLiteral("Cancel"));
    EXPECT_EQ(AllRecordBytes(prefs), AllRecordBytes(TPreferences()));
    EXPECT_TRUE(hookCalls.empty());
}

TEST_F(OptionsDlgTest, OkStoresAllFiveRecords)
{
    prefs.Desktop.VoiceCommands = true; // set by the tracking window, kept by the dialog
    auto dialog = open();
    Control<QComboBox>(*dialog, "DistanceUnit")->setCurrentIndex(UnitYards);
    Control<QDoubleSpinBox>(*dialog, "DispersionFactor")->setValue(0.5);
    Control<QCheckBox>(*dialog, "ShowDistances")->setChecked(true);
    Control<QCheckBox>(*dialog, "ShowHints")->setChecked(false);
    // OK writes all five records, and the checks below read them back through a new store on the
    // same file.
    Click(*dialog, QStringLiteral("OK"));

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const auto stored = storedAgain();
    const std::vector<std::uint8_t> units = *stored->binaryValue(QStringLiteral("UnitsOfMeasure"));
    const std::vector<std::uint8_t> defaults = *stored->binaryValue(QStringLiteral("Defaults"));
    const std::vector<std::uint8_t> layout = *stored->binaryValue(QStringLiteral("Layout"));
    const std::vector<std::uint8_t> colors = *stored->binaryValue(QStringLiteral("Colors"));
    const std::vector<std::uint8_t> desktop = *stored->binaryValue(QStringLiteral("Desktop"));
    EXPECT_EQ(units, (std::vector<std::uint8_t> {1, 0, 0, 2, 1, 1, 0, 0}));
    // Bytes 24 to 27 of the defaults record hold the dispersion factor as a little-endian float.
    ASSERT_EQ(defaults.size(), 296u);
    EXPECT_EQ(std::vector<std::uint8_t>(defaults.begin() + 24, defaults.begin() + 28),
              (std::vector<std::uint8_t> {0x00, 0x00, 0x00, 0x3F})); // 0.5f
    ASSERT_EQ(layout.size(), 48u);
    EXPECT_EQ(layout[27], 1); // ShowDistances
    // The colours were not touched, so their record matches the encoding of the default colours.
    EXPECT_EQ(colors, EncodeColors(TDiagramColors()));
    EXPECT_EQ(desktop, (std::vector<std::uint8_t> {1, 1, 0, 0, 0, 1, 1, 0}));
}

TEST_F(OptionsDlgTest, HookHearsWhatTheChangeMeansForTheScales)
{
    auto dialog = open();
    Control<QCheckBox>(*dialog, "StandardVScale")->setChecked(true);
    Click(*dialog, QStringLiteral("Apply"));
    Control<QCheckBox>(*dialog, "ShowSplits")->setChecked(false);
    Click(*dialog, QStringLiteral("Apply"));
    Control<QCheckBox>(*dialog, "StandardHScale")->setChecked(true);
    Click(*dialog, QStringLiteral("Apply"));
    Click(*dialog, QStringLiteral("Apply"));

    // Each Apply reports only what changed since the previous one. The standard vertical scale,
    // the hidden splits and the standard horizontal scale each set a different one of the three
    // decisions. The fourth Apply, with nothing changed, reports the default decisions.
    ASSERT_EQ(hookCalls.size(), 4u);
    EXPECT_EQ(hookCalls[0].Rescale, (TRescaleDecisions {true, false, false}));
    EXPECT_EQ(hookCalls[1].Rescale, (TRescaleDecisions {false, false, true}));
    EXPECT_EQ(hookCalls[2].Rescale, (TRescaleDecisions {false, true, false}));
    EXPECT_EQ(hookCalls[3].Rescale, TRescaleDecisions());
    // None of these edits touches the drive rule.
    for (const TPreferencesApplied &applied : hookCalls)
        EXPECT_FALSE(applied.DriveRuleChanged);
}

TEST_F(OptionsDlgTest, HookSeesTheNewPreferencesAndADriveRuleChange)
{
    auto dialog = open();
    bool ruleInEffect = false;
    // This hook replaces the one open() installed. It records whether prefs already holds the
    // left-hand rule when the hook runs, which shows the new preferences are in place before the
    // hook is called.
    dialog->setApplyHook([&](const TPreferencesApplied &applied) {
        hookCalls.push_back(applied);
        ruleInEffect = prefs.Layout.DriveRule == LeftHandTraffic;
    });
    Click(*dialog, QStringLiteral("&Left-Hand Side"));
    Click(*dialog, QStringLiteral("OK"));
    ASSERT_EQ(hookCalls.size(), 1u);
    EXPECT_TRUE(hookCalls[0].DriveRuleChanged);
    EXPECT_TRUE(ruleInEffect);
}

TEST_F(OptionsDlgTest, MinorMarksOffAndOnKeepTheirSpacing)
{
    auto dialog = open();
    auto *shown = Control<QCheckBox>(*dialog, "ShowMinorMarker");
    auto *seconds = Control<QSpinBox>(*dialog, "SecondsPerMinorMark");
    // By default the minor marker is hidden and its spacing reads 2.
    EXPECT_FALSE(shown->isChecked());
    EXPECT_EQ(seconds->value(), 2);

    shown->setChecked(true);
    seconds->setValue(5);
    Click(*dialog, QStringLiteral("Apply"));
    EXPECT_EQ(prefs.Layout.SecondsPerMinorMark, 5);
    // Hiding the minor marker keeps its spacing by storing it negated, so 5 becomes -5.
    shown->setChecked(false);
    Click(*dialog, QStringLiteral("Apply"));
    EXPECT_EQ(prefs.Layout.SecondsPerMinorMark, -5);
    Click(*dialog, QStringLiteral("Cancel"));

    // A new dialog on the same prefs reads -5 as hidden with a spacing of 5. Showing the marker
    // again and pressing OK restores +5, stored little-endian in bytes 12 to 15 of the layout
    // record.
    auto again = open();
    EXPECT_FALSE(Control<QCheckBox>(*again, "ShowMinorMarker")->isChecked());
    EXPECT_EQ(Control<QSpinBox>(*again, "SecondsPerMinorMark")->value(), 5);
    Control<QCheckBox>(*again, "ShowMinorMarker")->setChecked(true);
    Click(*again, QStringLiteral("OK"));
    EXPECT_EQ(prefs.Layout.SecondsPerMinorMark, 5);
    const std::vector<std::uint8_t> layout = *storedAgain()->binaryValue(QStringLiteral("Layout"));
    EXPECT_EQ(std::vector<std::uint8_t>(layout.begin() + 12, layout.begin() + 16),
              (std::vector<std::uint8_t> {5, 0, 0, 0}));
}

TEST_F(OptionsDlgTest, NumbersTheUserDidNotTouchKeepTheirPrecision)
{
    prefs.Defaults.DispersionFactor = 0.123456f;
    prefs.Defaults.YellowTime = 3.25f;
    auto dialog = open();
    // The spin box shows only two decimals.
    EXPECT_EQ(Control<QDoubleSpinBox>(*dialog, "DispersionFactor")->text(), "0.12");
    Control<QDoubleSpinBox>(*dialog, "YellowTime")->setValue(4.5);
    Click(*dialog, QStringLiteral("Apply"));
    // Apply writes back only the value that was edited. The dispersion factor keeps its full
    // precision, while the yellow time takes 4.5.
    EXPECT_EQ(prefs.Defaults.DispersionFactor, 0.123456f);
    EXPECT_EQ(prefs.Defaults.YellowTime, 4.5f);
}

TEST_F(OptionsDlgTest, NumbersOutsideTheRangeStayUntilEdited)
{
    prefs.Layout.BandWidthDecimalPlaces = 12;
    prefs.Layout.IntnNamesLines = 0;
    auto dialog = open();
    // The spin boxes clamp the shown values into their ranges, 12 to 9 and 0 to 1.
    EXPECT_EQ(Control<QSpinBox>(*dialog, "BandWidthDecimalPlaces")->value(), 9);
    EXPECT_EQ(Control<QSpinBox>(*dialog, "IntnNamesLines")->value(), 1);
    Click(*dialog, QStringLiteral("Apply"));
    // Apply leaves out-of-range values as they are while their controls are not edited. The
    // unchanged line count asks for no vertical rescale.
    EXPECT_EQ(prefs.Layout.BandWidthDecimalPlaces, 12);
    EXPECT_EQ(prefs.Layout.IntnNamesLines, 0);
    ASSERT_EQ(hookCalls.size(), 1u);
    EXPECT_FALSE(hookCalls[0].Rescale.Vertical);

    // Once the control is edited, its value is written.
    Control<QSpinBox>(*dialog, "BandWidthDecimalPlaces")->setValue(4);
    Click(*dialog, QStringLiteral("Apply"));
    EXPECT_EQ(prefs.Layout.BandWidthDecimalPlaces, 4);
}

TEST_F(OptionsDlgTest, FolderIsStoredInItsCodePageAndCutTo255Characters)
{
    auto dialog = open();
    auto *folder = Control<QLineEdit>(*dialog, "SpecifiedFolder");
    // The line edit holds Unicode, but the folder is stored in code page 1252, where é is the
    // single byte 0xE9.
    folder->setText(QStringLiteral("/srv/Donn\u00e9es"));
    Click(*dialog, QStringLiteral("&Specified Folder"));
    Click(*dialog, QStringLiteral("Apply"));
    EXPECT_TRUE(prefs.Defaults.UseSpecifiedFolder);
    // The literal is split so the hex escape ends after E9 and does not take the following e as
    // another hex digit.
    EXPECT_EQ(prefs.Defaults.SpecifiedFolder,
              "/srv/Donn\xE9"
              "es");

    // A 300-character folder is cut to its first 255 characters.
    folder->setText(QString(300, QLatin1Char('d')));
    Click(*dialog, QStringLiteral("Apply"));
    EXPECT_EQ(prefs.Defaults.SpecifiedFolder, std::string(255, 'd'));
}

} // namespace
} // namespace korva::test
