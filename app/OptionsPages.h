#pragma once

// The pages of the preferences dialog. Each builder makes its controls,
// registers them with the fields, and hands back what the dialog links
// across pages.

class QComboBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace korva {

class TChoiceBox;
class TOptionFields;
class TVehicleLengthField;

struct TUnitsPage
{
    QWidget *Page;
    QComboBox *VehicleLengthUnit;
    TChoiceBox *DriveRule;
};

struct TDefaultsPage
{
    QWidget *Page;
    QLabel *LeftPhaseLabel;
    TVehicleLengthField *VehicleLength;
};

// Units of measure, the English and Metric sets, and the drive rule.
TUnitsPage MakeUnitsPage(TOptionFields &fields);
// What the diagrams show, on tabs.
QTabWidget *MakeLayoutTabs(TOptionFields &fields);
// Defaults of new intersections and arteries, and the start-up folder.
TDefaultsPage MakeDefaultsPage(TOptionFields &fields);
// Switches of the main window and the intersection editor.
QWidget *MakeDesktopPage(TOptionFields &fields);

// The caption of the left-turn phase sequence, as right-hand traffic reads it.
inline constexpr const char *LeftPhaseCaption = "Left-Turn &Phase";

} // namespace korva
