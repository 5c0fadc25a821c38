// The lane group and movement parameter dialogs of the intersection editor:
// captions, the factors shown as entries change, the scope choices, both
// scopes applied, the pedestrian form and the clearance warning.

#include "ModalDialogs.h"
#include "app/IntersectionParameterDialogs.h"

#include "app/LaneGroupDlg.h"
#include "app/MovementParamsDlg.h"
#include "app/OptionFields.h"
#include "app/ScrollableWarning.h"
#include "edit/UndoTestDocument.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

using TFactor = TSatFlowAdjustFactDlg::TFactor;

// An east-bound and a north-bound artery of three default intersections;
// the editor holds a copy of the middle one of the first.
struct TParameterDocument
{
    // Two arteries of three intersections each, one heading east and one heading north.
    TNetwork Network = DirectedArteries({DirEast, DirNorth}, 3);
    TPreferences Prefs;
    TScriptedPrompter Prompter;
    TNoticeLog Notices;
    // The undo list's context refers to Network, Prefs, Prompter and Notices. These are declared
    // above it, so they are constructed before it.
    TUndoList List {TUndoContext {Network, Prefs, &Prompter, &Notices}};
    std::unique_ptr<TIntersectionWorkingCopy> Copy;

    TParameterDocument() { ResetAllBands(Network); }
    // The working copy is made on first use from artery 1, intersection 2. Later calls return the
    // same copy, so edits to record() persist between calls.
    TIntersectionWorkingCopy &copy()
    {
        if (!Copy)
            Copy = std::make_unique<TIntersectionWorkingCopy>(Network, At(Network, 1, 2), Prefs,
                                                              Prompter);
        return *Copy;
    }
    // Passes the undo list and notice log, so the Exec... functions record their steps in List.
    TEditIntersectionContext context() { return {Network, Prefs, Prompter, &List, &Notices}; }
    TDiagramArterial &artery(int a) { return *ArteryByNumber(Network, a); }
};

// Looks a widget up by object name. It uses EXPECT rather than ASSERT, because an ASSERT cannot be
// used in a function that returns a value; a missing name is reported and null is returned.
template<class Field> Field *Child(QWidget &dialog, const char *name)
{
    auto *child = dialog.findChild<Field *>(QString::fromLatin1(name));
    EXPECT_TRUE(child) << name;
    return child;
}

void Click(QWidget &dialog, const char *radio)
{
    // click() emits the button's signals as a user's click would, so the dialog's scope logic
    // runs.
    Child<QRadioButton>(dialog, radio)->click();
}

struct TCaptionCase
{
    int DriveRule;
    // Also decides which compass direction approach 0 is named by in the caption.
    std::uint8_t Forward; // of the artery
    int Approach, Item; // lane group or movement
    bool Movement;
    const char *Caption;
};

// Lets gtest report a failing case by its expected caption.
void PrintTo(const TCaptionCase &c, std::ostream *os)
{
    *os << c.Caption;
}

class ParameterCaption : public ::testing::TestWithParam<TCaptionCase>
{
};

TEST_P(ParameterCaption, NamesTheApproachAndWhatIsEdited)
{
    const TCaptionCase &c = GetParam();
    TParameterDocument d;
    // The drive rule and forward direction are set before the dialog is built. The cases show that
    // with rule 1 a left-turn index is captioned as a right turn.
    d.Prefs.Layout.DriveRule = static_cast<std::uint8_t>(c.DriveRule);
    d.artery(1).ArterialParms.ForwardDirection = c.Forward;
    IntersectionLink &x = d.copy().record();
    // Phase 5 is what movement captions show in "(Phase 5)"; pedestrian captions name the crossing
    // axis and no phase.
    x.Approaches[c.Approach].Movements[c.Item].SplitPhase = 5;
    if (c.Movement) {
        TMovementParametersForm form(d.Network, d.artery(1), x, d.Prefs, c.Approach, c.Item,
                                     nullptr);
        EXPECT_EQ(form.windowTitle().toStdString(), c.Caption);
    } else {
        TSatFlowAdjustFactDlg dialog(d.artery(1), x, d.Prefs, c.Approach, c.Item, nullptr);
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.Caption);
    }
}

// Approach 0 follows the artery's direction, approach 1 is its opposite and approach 2 is the
// crossing direction. DirRight gives "Right-bound" and drive rule 1 swaps left and right turns.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterCaption,
    ::testing::Values(TCaptionCase {0, DirEast, 0, LgThrough, false,
                                    "Lane Group Parameters, East-bound Through"},
                      TCaptionCase {0, DirEast, 2, LgLeftTurn, false,
                                    "Lane Group Parameters, North-bound Left turn"},
                      TCaptionCase {1, DirEast, 2, LgLeftTurn, false,
                                    "Lane Group Parameters, North-bound Right turn"},
                      TCaptionCase {1, DirEast, 1, LgRightTurn, false,
                                    "Lane Group Parameters, West-bound Left turn"},
                      TCaptionCase {1, DirRight, 0, LgLeftTurn, false,
                                    "Lane Group Parameters, Right-bound Right turn"},
                      TCaptionCase {0, DirEast, 0, MvThrough, true,
                                    "Phase & Movement Parameters, East-bound Through (Phase 5)"},
                      TCaptionCase {1, DirEast, 1, MvLeft, true,
                                    "Phase & Movement Parameters, West-bound Right-Turn (Phase 5)"},
                      TCaptionCase {0, DirEast, 0, MvPedestrian, true,
                                    "Phase & Movement Parameters, East-West Pedestrian"},
                      TCaptionCase {0, DirEast, 2, MvPedestrian, true,
                                    "Phase & Movement Parameters, North-South Pedestrian"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

// The forward approach's through group alone on its approach: two lanes of
// 600 vehicles an hour, no turning lanes.
class LaneGroupDialog : public ::testing::Test
{
protected:
    TParameterDocument D;

    void SetUp() override
    {
        // Every lane group is cleared first, so the through group is alone on approach 0 and the
        // lane utilization figures below depend on its two lanes only.
        ApproachRecord &a = D.copy().record().Approaches[0];
        for (LaneGroupRecord &g : a.LaneGroups)
            g.NumOfLanes = 0;
        a.LaneGroups[LgThrough].NumOfLanes = 2;
        a.LaneGroups[LgThrough].Volume = 600;
        a.LaneGroups[LgThrough].LaneUtilization = 0.9f;
        a.LaneGroups[LgThrough].UseDefaultLaneUtilization = false;
    }
    // Each call builds a new dialog on the same working copy, with no settings store.
    std::unique_ptr<TSatFlowAdjustFactDlg> open()
    {
        return std::make_unique<TSatFlowAdjustFactDlg>(D.artery(1), D.copy().record(), D.Prefs, 0,
                                                       LgThrough, nullptr);
    }
};

struct TFactorCase
{
    const char *Field;
    double Value;
    TFactor Factor;
    const char *Shown;
};

TEST_F(LaneGroupDialog, EveryEntryShowsItsFactorAtOnce)
{
    const auto dialog = open();
    // Before any entry, every factor reads 1.00 except lane utilization, which shows the stored
    // 0.90.
    for (int f = 0; f < TFactor::FactorCount; ++f)
        EXPECT_EQ(dialog->factor(static_cast<TFactor>(f))->text(),
                  f == TFactor::LaneUtilization ? "0.90" : "1.00");
    // Each entry is set in turn and its factor label must update at once, without pressing OK.
    const TFactorCase cases[] = {
        {"PeakHourFactor", 0.85, TFactor::PeakHour, "0.85"},
        {"AverageWidth", 10.5, TFactor::Width, "0.95"},
        {"HeavyVehicles", 25.0, TFactor::HeavyVehicles, "0.80"},
        {"Grade", 4.0, TFactor::Grade, "0.98"},
        {"ParkingManeuvers", 20.0, TFactor::Parking, "1.00"}, // no parking lane yet
        {"Buses", 50.0, TFactor::BusBlockage, "0.90"},
    };
    for (const TFactorCase &c : cases) {
        Child<QDoubleSpinBox>(*dialog, c.Field)->setValue(c.Value);
        EXPECT_EQ(dialog->factor(c.Factor)->text(), c.Shown) << c.Field;
    }
    // The maneuvers entry is disabled until the group has a parking lane.
    EXPECT_FALSE(Child<QDoubleSpinBox>(*dialog, "ParkingManeuvers")->isEnabled());
    Child<QCheckBox>(*dialog, "HasParkingLane")->setChecked(true);
    EXPECT_TRUE(Child<QDoubleSpinBox>(*dialog, "ParkingManeuvers")->isEnabled());
    EXPECT_EQ(dialog->factor(TFactor::Parking)->text(), "0.90"); // (2 - 0.1 - 0.1) / 2
    Child<QCheckBox>(*dialog, "IsCentralBusinessDistrict")->setChecked(true);
    EXPECT_EQ(dialog->factor(TFactor::AreaType)->text(), "0.90");
    Child<QCheckBox>(*dialog, "UseDefaultLaneUtilization")->setChecked(true);
    // With the default utilization, two lanes give 0.95 instead of the stored 0.90.
    EXPECT_EQ(dialog->factor(TFactor::LaneUtilization)->text(), "0.95"); // two lanes

    // edit() holds the dialog's current values in Edited and the values it opened with in Initial.
    const LaneGroupRecord edited = dialog->edit().Edited;
    EXPECT_EQ(edited.PeakHourFactor, 0.85f);
    EXPECT_EQ(edited.AverageWidth, 10.5f);
    EXPECT_EQ(edited.ParkingManeuvers, 20.0f);
    EXPECT_TRUE(edited.HasParkingLane && edited.IsCentralBusinessDistrict
                && edited.UseDefaultLaneUtilization);
    // Untouched values go back as they were.
    EXPECT_EQ(edited.VolumeMultiplier, dialog->edit().Initial.VolumeMultiplier);
}

TEST_F(LaneGroupDialog, LaneWidthIsInTheVehicleLengthUnit)
{
    // Vehicle length is in meters and distance in miles; the lane width follows the vehicle length
    // unit.
    D.Prefs.Units.VehicleLengthUnit = UnitMeters;
    D.Prefs.Units.DistanceUnit = UnitMiles;
    const auto dialog = open();
    auto *width = Child<QDoubleSpinBox>(*dialog, "AverageWidth");
    // The stored 12 feet show as 3.7 (12 x 0.3048 = 3.6576, shown to one decimal).
    EXPECT_EQ(width->text(), "3.7");
    EXPECT_EQ(Child<QCheckBox>(*dialog, "ItemAverageWidth")->text(), "Average Lane Width (meters)");
    EXPECT_EQ(dialog->edit().Edited.AverageWidth, 12.0f); // shown rounded, kept exact
    width->setValue(3.2);
    // 3.2 meters is stored in feet as 3.2 / 0.3048, about 10.5, which gives the same 0.95 as the
    // 10.5 entry above.
    EXPECT_FLOAT_EQ(dialog->edit().Edited.AverageWidth, 3.2f / 0.3048f);
    EXPECT_EQ(dialog->factor(TFactor::Width)->text(), "0.95");
}

TEST_F(LaneGroupDialog, HighestLaneVolumeSetsTheUtilisationWithinItsRange)
{
    const auto dialog = open();
    auto *highest = Child<QSpinBox>(*dialog, "HighestLaneVolume");
    QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    // 600 / (0.9 x 2) = 333.3, shown as 333.
    EXPECT_EQ(highest->value(), 333); // 600 / (0.9 x 2)
    EXPECT_TRUE(highest->isEnabled());
    struct
    {
        int Entered;
        bool Accepted;
        float Utilization; // afterwards
        const char *Shown;
    } const cases[] = {
        {400, true, 0.75f, "0.75"}, {299, false, 0.75f, "0.75"}, // below 600 / 2
        {300, true, 1.0f, "1.00"},  {601, false, 1.0f, "1.00"}, // above the volume
        {600, true, 0.5f, "0.50"},  {0, false, 0.5f, "0.50"},
    };
    for (const auto &c : cases) {
        highest->setValue(c.Entered);
        EXPECT_EQ(dialog->edit().Edited.LaneUtilization, c.Utilization) << c.Entered;
        EXPECT_EQ(dialog->factor(TFactor::LaneUtilization)->text(), c.Shown) << c.Entered;
        EXPECT_EQ(ok->isEnabled(), c.Accepted) << c.Entered;
        EXPECT_EQ(highest->styleSheet().isEmpty(), c.Accepted) << c.Entered;
    }
    // With the default the entry no longer counts.
    Child<QCheckBox>(*dialog, "UseDefaultLaneUtilization")->setChecked(true);
    // With the default turned on, the rejected 0 still in the entry no longer holds OK back.
    EXPECT_FALSE(highest->isEnabled());
    EXPECT_TRUE(ok->isEnabled());
}

TEST_F(LaneGroupDialog, EqualValuesOnlyBeyondThisOneLaneGroup)
{
    // Choosing ApplyTo1, ApplyOn1 or ApplyOf1 makes the scope reach beyond this lane group and
    // enables OnlyWhereEqual. Only ApplyOf1 enables the along choice, and going back with ApplyOf0
    // disables both again.
    struct
    {
        std::vector<const char *> Clicks;
        bool Along, Equal;
    } const cases[] = {
        {{}, false, false},
        {{"ApplyTo1"}, false, true},
        {{"ApplyOn1"}, false, true},
        {{"ApplyOf1"}, true, true},
        {{"ApplyOf1", "ApplyAlong1", "ApplyOf0"}, false, false},
    };
    for (const auto &c : cases) {
        // A new dialog per case keeps clicks from an earlier case from carrying over.
        const auto dialog = open();
        for (const char *radio : c.Clicks)
            Click(*dialog, radio);
        EXPECT_EQ(Child<QWidget>(*dialog, "ApplyAlong")->isEnabled(), c.Along) << c.Clicks.size();
        EXPECT_EQ(Child<QCheckBox>(*dialog, "OnlyWhereEqual")->isEnabled(), c.Equal)
            << c.Clicks.size();
        // In none of these cases does the scope cover all arteries, since ApplyAlong1 is either
        // never clicked or undone by ApplyOf0.
        EXPECT_FALSE(dialog->edit().Scope.AllArteries);
    }
    // Item boxes only for "checked items", and then only what is checked.
    const auto dialog = open();
    auto *grade = Child<QCheckBox>(*dialog, "ItemGrade");
    EXPECT_FALSE(grade->isEnabled());
    // Before "checked items" is chosen, every item counts as selected. Afterwards only the checked
    // boxes count, so Buses drops out once Grade alone is checked.
    EXPECT_TRUE(dialog->edit().Items[LgItemBuses]);
    Click(*dialog, "ApplyItems1");
    EXPECT_TRUE(grade->isEnabled());
    grade->setChecked(true);
    const TLaneGroupEdit edit = dialog->edit();
    EXPECT_TRUE(edit.Items[LgItemGrade]);
    EXPECT_FALSE(edit.Items[LgItemBuses]);
}

struct TScopeCase
{
    const char *Name;
    std::vector<const char *> Clicks;
    bool Document; // the document changes (else only the editor's copy)
};

class LaneGroupScope : public ::testing::TestWithParam<TScopeCase>
{
};

TEST_P(LaneGroupScope, ChangesTheCopyOrTheDocumentInOneUndoStep)
{
    const TScopeCase &c = GetParam();
    TParameterDocument d;
    // The serialized network is the baseline both for the case that leaves the document alone and
    // for the undo check.
    const std::vector<std::uint8_t> before = Stream(d.Network);
    // The first lambda runs the modal dialog and gives its result. The second drives the dialog
    // while it is open, setting the scope before the value and then accepting.
    const bool changed = WithModalDialog<TSatFlowAdjustFactDlg>(
        [&] { return ExecLaneGroupParameters(nullptr, d.context(), d.copy(), 0, LgThrough); },
        [&](TSatFlowAdjustFactDlg &dialog) {
            for (const char *radio : c.Clicks)
                Click(dialog, radio);
            Child<QDoubleSpinBox>(dialog, "HeavyVehicles")->setValue(8.0);
            dialog.accept();
        });
    EXPECT_TRUE(changed);
    // The editor's copy gets the new value in both scopes.
    EXPECT_EQ(d.copy().record().Approaches[0].LaneGroups[LgThrough].HeavyVehicles, 8.0f);
    if (!c.Document) {
        // Limited to this intersection, the document stays byte for byte the same and no undo step
        // is recorded.
        EXPECT_EQ(Stream(d.Network), before);
        EXPECT_TRUE(d.List.empty());
        return;
    }
    // Every intersection's forward-matching approach on both arteries.
    for (int a : {1, 2})
        for (const auto &x : d.artery(a).intersections())
            EXPECT_EQ(x->Approaches[MatchingApproach(d.artery(1), d.artery(a), 0)]
                          .LaneGroups[LgThrough]
                          .HeavyVehicles,
                      8.0f);
    // The whole change across both arteries is a single undo step, and undoing it restores the
    // exact bytes.
    ASSERT_EQ(d.List.size(), 1u);
    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, LaneGroupScope,
                         ::testing::Values(TScopeCase {"ThisIntersection", {}, false},
                                           TScopeCase {"AllIntersectionsAllArteries",
                                                       {"ApplyOf1", "ApplyAlong1"},
                                                       true}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(MovementDialog, PedestriansEditTheirFlashingDontWalkWithinThreeQuartersOfTheCycle)
{
    TParameterDocument d;
    // A 100-second cycle puts the limit on splits and clearances at 75 seconds, three quarters of
    // the cycle.
    d.Network.Parameters.CycleLength = 100.0f;
    IntersectionLink &x = d.copy().record();
    // The through and pedestrian movements get the same values, so the difference shown comes only
    // from the movement kind.
    for (int m : {MvThrough, MvPedestrian}) {
        x.Approaches[0].Movements[m].SplitYellow = 7.0f;
        x.Approaches[0].Movements[m].FlashingDontWalkTime = 3.0f;
        TMovementParametersForm form(d.Network, d.artery(1), x, d.Prefs, 0, m, nullptr);
        const bool pedestrian = m == MvPedestrian;
        for (const char *name : {"SplitYellow", "StartUpLostTime", "ClearanceLostTime"})
            EXPECT_EQ(Child<QWidget>(form, name)->isHidden(), pedestrian) << name;
        for (const char *name : {"SplitMin", "SplitYellow", "SplitRed", "FlashingDontWalkTime"})
            EXPECT_EQ(Child<QDoubleSpinBox>(form, name)->maximum(), 75.0) << name;
        auto *flashing = Child<QDoubleSpinBox>(form, "FlashingDontWalkTime");
        // For pedestrians, the flashing don't walk entry shows and edits the stored SplitYellow
        // (7). The through movement shows its own flashing time (3).
        EXPECT_EQ(flashing->value(), pedestrian ? 7.0 : 3.0);
        EXPECT_FALSE(form.tripLogButton()->isEnabled());
        // The scope starts at all movements with the same phase number, which edit() reports as
        // MovementsWithThisPhase.
        EXPECT_TRUE(Child<QRadioButton>(form, "ApplyTo2")->isChecked());
        EXPECT_EQ(Child<QRadioButton>(form, "ApplyTo2")->text(),
                  "all movements with this phase number");

        flashing->setValue(9.0);
        const TMovementEdit edit = form.edit();
        EXPECT_EQ(edit.Reach, MovementsWithThisPhase);
        EXPECT_EQ(edit.Edited.SplitYellow, pedestrian ? 9.0f : 7.0f);
        // After entering 9, a pedestrian stores it in SplitYellow and zeroes FlashingDontWalkTime;
        // the through movement stores it as the flashing time and keeps yellow at 7.
        EXPECT_EQ(edit.Edited.FlashingDontWalkTime, pedestrian ? 0.0f : 9.0f);
    }
}

TEST(MovementDialog, AClearanceBeyondTheSplitIsListedInTheWarningWindow)
{
    TParameterDocument d;
    IntersectionLink &x = d.copy().record();
    // Phase 2 is what the warning line shows as "(Phase 2)".
    x.Approaches[0].Movements[MvThrough].SplitPhase = 2;
    const MovementRecord before = x.Approaches[0].Movements[MvThrough];
    QString caption, text, lines;
    const bool changed = WithModalDialog<TMovementParametersForm>(
        [&] { return ExecMovementParameters(nullptr, d.context(), d.copy(), 0, MvThrough); },
        [&](TMovementParametersForm &form) {
            Click(form, "ApplyTo0");
            Child<QDoubleSpinBox>(form, "SplitYellow")->setValue(30.0); // split: 20 seconds
            // The queued call runs once an event loop turns after accept, and finds the warning as
            // the active modal window; it records the warning's text and closes it so the test can
            // go on.
            QTimer::singleShot(0, [&] {
                auto *warning =
                    qobject_cast<TScrollableWarningWindow *>(QApplication::activeModalWidget());
                ASSERT_TRUE(warning);
                caption = warning->windowTitle();
                text = warning->text()->text();
                lines = warning->list()->toPlainText();
                warning->close();
            });
            form.accept();
        });
    EXPECT_EQ(caption, "Warning");
    EXPECT_EQ(text,
              "New clearance time not applied to the following movements because the total "
              "clearance time would exceed the split:");
    // Each refused movement is listed as the intersection "artery.intersection" of the artery's
    // name, then a tab and the approach, movement and phase.
    EXPECT_EQ(lines, "\"1.2\" of \"Artery 1\"\n\tEast-bound Through (Phase 2)");
    // Nothing was applied: the dialog reports no change and the movement record is untouched.
    EXPECT_FALSE(changed);
    EXPECT_EQ(x.Approaches[0].Movements[MvThrough], before);
}

TEST(ParameterDialogs, KeepTheirPlacements)
{
    QTemporaryDir dir;
    // The settings file lives in a temporary folder, so the saved placements never reach the
    // user's settings.
    TSettingsStore store(dir.filePath(QStringLiteral("Korvara.ini")));
    TParameterDocument d;
    const IntersectionLink &x = d.copy().record();
    TSatFlowAdjustFactDlg lanes(d.artery(1), x, d.Prefs, 0, LgThrough, &store);
    // Even a rejected dialog saves its placement; each dialog saves under its own key.
    lanes.done(QDialog::Rejected);
    TMovementParametersForm movement(d.Network, d.artery(1), x, d.Prefs, 0, MvLeft, &store);
    movement.done(QDialog::Accepted);
    EXPECT_TRUE(store.placementText(QStringLiteral("VolumeAndSaturationFlowAdjustmentFactors")));
    EXPECT_TRUE(store.placementText(QStringLiteral("PhaseParameters")));
}

} // namespace
} // namespace korva::test
