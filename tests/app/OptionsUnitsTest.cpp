/*
 * Checks how the Units page turns the Metric and English buttons into four unit choices, and how
 * the vehicle length is shown and stored. The length lives in prefs in feet. The dialog converts
 * it for display in the chosen unit and converts any edit back to feet on Apply. Switching units
 * only changes what is displayed, while the stored feet value carries through.
 */
#include "OptionsTestUtil.h"
#include "model/Units.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>

namespace korva::test {
namespace {

// Returns the label of the vehicle-length box, which names the unit currently chosen in brackets.
QString VehicleLengthLabel(const QWidget &dialog)
{
    return Control<QLabel>(dialog, "FeetPerVehicleLabel")->text();
}

// Returns the text currently shown by the combo box with the given object name.
QString Shown(const QWidget &dialog, const char *combo)
{
    return Control<QComboBox>(dialog, combo)->currentText();
}

// SplitUnit starts at 0 and stays 0 after Metric and Apply, because the Metric button sets only
// distance, vehicle length, diagram size and speed. The integer expectations are the values that
// Apply stores for the shown texts.
TEST_F(OptionsDlgTest, MetricAndEnglishSetTheFourUnits)
{
    prefs.Units.SplitUnit = 0;
    auto dialog = open();
    Click(*dialog, QStringLiteral("&Metric"));
    EXPECT_EQ(Shown(*dialog, "DistanceUnit"), "meters");
    EXPECT_EQ(Shown(*dialog, "VehicleLengthUnit"), "meters");
    EXPECT_EQ(Shown(*dialog, "DiagramSizeUnit"), "cm");
    EXPECT_EQ(Shown(*dialog, "SpeedUnit"), "km/hour");
    Click(*dialog, QStringLiteral("Apply"));
    EXPECT_EQ(prefs.Units.DistanceUnit, UnitMeters);
    EXPECT_EQ(prefs.Units.VehicleLengthUnit, UnitMeters);
    EXPECT_EQ(prefs.Units.DiagramSizeUnit, 1);
    EXPECT_EQ(prefs.Units.SpeedUnit, 4);
    EXPECT_EQ(prefs.Units.SplitUnit, 0);

    Click(*dialog, QStringLiteral("&English"));
    EXPECT_EQ(Shown(*dialog, "DistanceUnit"), "feet");
    EXPECT_EQ(Shown(*dialog, "VehicleLengthUnit"), "feet");
    EXPECT_EQ(Shown(*dialog, "DiagramSizeUnit"), "inch");
    EXPECT_EQ(Shown(*dialog, "SpeedUnit"), "miles/hour");
    EXPECT_EQ(Shown(*dialog, "SplitUnit"), "percent");
    Click(*dialog, QStringLiteral("Apply"));
    EXPECT_EQ(prefs.Units.DistanceUnit, UnitFeet);
    EXPECT_EQ(prefs.Units.VehicleLengthUnit, UnitFeet);
    EXPECT_EQ(prefs.Units.DiagramSizeUnit, 0);
    EXPECT_EQ(prefs.Units.SpeedUnit, 2);
}

// The stored length stays 25 ft throughout. In meters, 25 × 0.3048 = 7.62 is shown as "7.6". In
// kilometers it is 0.00762, shown as "0.0076". Changing the unit combo relabels the box at once,
// without Apply.
TEST_F(OptionsDlgTest, VehicleLengthShowsInItsUnitWithTheUnitInItsLabel)
{
    prefs.Units.VehicleLengthUnit = UnitMeters;
    auto dialog = open();
    EXPECT_EQ(VehicleLengthLabel(*dialog), "&Average Vehicle Length (meters)");
    EXPECT_EQ(Control<QDoubleSpinBox>(*dialog, "FeetPerVehicle")->text(), "7.6");

    Control<QComboBox>(*dialog, "VehicleLengthUnit")->setCurrentIndex(UnitFeet);
    EXPECT_EQ(VehicleLengthLabel(*dialog), "&Average Vehicle Length (feet)");
    EXPECT_EQ(Control<QDoubleSpinBox>(*dialog, "FeetPerVehicle")->text(), "25.0");
    Control<QComboBox>(*dialog, "VehicleLengthUnit")->setCurrentIndex(UnitKilometers);
    EXPECT_EQ(VehicleLengthLabel(*dialog), "&Average Vehicle Length (kilometers)");
    EXPECT_EQ(Control<QDoubleSpinBox>(*dialog, "FeetPerVehicle")->text(), "0.0076");

    // Shown rounded in every unit, the length itself stays 25 feet.
    Click(*dialog, QStringLiteral("Apply"));
    // An exact float comparison works here because the display rounding never flows back into the
    // stored value.
    EXPECT_EQ(prefs.Defaults.FeetPerVehicle, 25.0f);
}

// Typing 8 while meters are shown stores 8 / 0.3048 ≈ 26.2467 ft. The test checks this both
// against DistanceFromDisplay and against the number itself.
TEST_F(OptionsDlgTest, AnEditedVehicleLengthGoesBackInFeet)
{
    auto dialog = open();
    EXPECT_EQ(VehicleLengthLabel(*dialog), "&Average Vehicle Length (feet)");
    Click(*dialog, QStringLiteral("&Metric"));
    EXPECT_EQ(VehicleLengthLabel(*dialog), "&Average Vehicle Length (meters)");
    auto *length = Control<QDoubleSpinBox>(*dialog, "FeetPerVehicle");
    length->setValue(8.0);
    Click(*dialog, QStringLiteral("Apply"));
    EXPECT_EQ(prefs.Defaults.FeetPerVehicle, DistanceFromDisplay(8.0, UnitMeters));
    EXPECT_NEAR(prefs.Defaults.FeetPerVehicle, 26.2467f, 1e-4f);

    // The edited length follows a change of unit.
    Control<QComboBox>(*dialog, "VehicleLengthUnit")->setCurrentIndex(UnitYards);
    // The 26.2467 ft shown in yards is 26.2467 / 3 ≈ 8.749, which displays as "8.7". Applying
    // again keeps the unrounded feet value.
    EXPECT_EQ(length->text(), "8.7");
    Click(*dialog, QStringLiteral("Apply"));
    EXPECT_NEAR(prefs.Defaults.FeetPerVehicle, 26.2467f, 1e-4f);
}

} // namespace
} // namespace korva::test
