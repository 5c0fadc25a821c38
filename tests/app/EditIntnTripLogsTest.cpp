// The intersection editor's trip-log buttons and the movement dialog's
// start-up lost time, on synthetic drives along a three-signal artery
// 1056 ft apart (cycle 88 s): which buttons have runs behind them, the
// values they set, one undo step, and Cancel.

#include "EditIntnDialogTest.h"
#include "ModalDialogs.h"
#include "app/EditIntn.h"
#include "app/EditIntnFields.h"
#include "app/MovementParamsDlg.h"
#include "app/TripSelectionForm.h"
#include "app/TripValueForms.h"
#include "edit/LinkIntersections.h"
#include "edit/UndoTestDocument.h"
#include "gps/SyntheticDrive.h"
#include "settings/SettingsStore.h"
#include "timing/Offsets.h"
#include "views/TripLogLayer.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace korva::test {
namespace {

constexpr double Spacing = 1056.0; // feet between the signals
constexpr double Slow = 44.0, Fast = 66.0; // feet per second: 30 and 45 mph
constexpr float Cycle = 88.0f;

const char *const Buttons[] = {"GetDistanceFromTripLogsBtn", "OffsetBtnRight", "OffsetBtnLeft",
                               "SpeedTripLogBtnRight", "SpeedTripLogBtnLeft"};

class EditIntnTripLogsTest : public TEditIntnDialogTest<QPushButton>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ForgetRuns();
        // Artery 1 runs east along the x axis; its second signal is linked
        // (offsets only) to the second one of the north-bound artery 2.
        d.Network = DirectedArteries({DirEast, DirNorth}, 3);
        d.Network.Parameters.CycleLength = Cycle;
        int i = 0;
        for (const auto &x : d.artery(1).intersections()) {
            const double at = Spacing * i++;
            x->Distance = i == 1 ? 0.0f : static_cast<float>(Spacing);
            x->Measurements = {{"(no label)", LatitudeOf({at, 0}), LongitudeOf({at, 0}), 0.0}};
            for (ApproachRecord &a : x->Approaches)
                a.Speed = 30.0f;
        }
        ASSERT_TRUE(MergeRings(d.Network, d.at(1, 2), d.at(2, 2), LinkOffsetsOnly));
        for (int a = 1; a <= 2; ++a)
            for (const auto &x : d.artery(a).intersections())
                x->Offset = 0.0f;
        ResetAllBands(d.Network);
    }
    void TearDown() override
    {
        dialog.reset();
        ForgetRuns();
    }
    // The runs and the check marks of the trip dialogs are kept by log and
    // artery for the program's run: none may come from another test.
    static void ForgetRuns()
    {
        TripLogLayerState().Runs.Prune(TNetwork());
        TripSelectionFlags().retain(TTripLogCollection());
    }

    void addLog(const std::vector<TDriveReading> &readings, float timeShift = 0.0f)
    {
        auto log = std::make_unique<TTripLog>(MakeLog(readings));
        log->Header.TimeShift = timeShift;
        d.Network.TripLogs.append(std::move(log));
    }
    // East at 30 mph; east at 45 mph with a dog-leg of two 660 ft sides
    // (3-4-5) between the first two signals, every corner a reading; west
    // at 45 mph.
    void addDrives()
    {
        addLog(AlongLegs({{-200, 0}, {2312, 0}}, Slow));
        addLog(AlongLegs({{-198, 0}, {0, 0}, {528, 396}, {Spacing, 0}, {2310, 0}}, Fast));
        addLog(AlongLegs({{2312, 0}, {-200, 0}}, Fast));
    }

    // The editor on the artery's intersection.
    TEditIntersectionDlg &open(int intersection)
    {
        return TEditIntnDialogTest::open(1, intersection);
    }
    std::vector<bool> enabled() const
    {
        std::vector<bool> on;
        for (const char *name : Buttons)
            on.push_back(find(name)->isEnabled());
        return on;
    }
    // Clicks a button whose value dialog opens; OK (or Cancel) there.
    // Returns the dialog's rows.
    int choose(QPushButton *button, bool ok = true)
    {
        int rows = -1;
        WithModalDialog<TTripValueForm>([button] { button->click(); },
                                        [&](TTripValueForm &form) {
                                            rows = form.list()->topLevelItemCount();
                                            if (ok)
                                                form.accept();
                                            else
                                                form.reject();
                                        });
        return rows;
    }

};

TEST_F(EditIntnTripLogsTest, ButtonsAreEnabledWhereRunsGiveAValue)
{
    open(2);
    EXPECT_EQ(enabled(), std::vector<bool>(5, false)); // no trip logs
    addDrives();
    // Across the artery: not along it.
    addLog(AlongLegs({{Spacing, -1000}, {Spacing, 1000}}, Slow));
    open(1);
    // Distance, offset after the previous (East) or the next (West) signal,
    // speed towards the next East or West.
    const std::vector<std::vector<bool>> expected = {{false, false, true, true, false},
                                                     {true, true, true, true, true},
                                                     {true, true, false, false, true}};
    EXPECT_EQ(enabled(), expected[0]);
    // Next applies the unchanged copy and collects the runs at the next signal.
    find("GetNextIntRight")->click();
    EXPECT_EQ(enabled(), expected[1]);
    find("GetNextIntRight")->click();
    EXPECT_EQ(enabled(), expected[2]);
    find("GetNextIntLeft")->click();
    EXPECT_EQ(enabled(), expected[1]);
    EXPECT_TRUE(d.Prompter.Asked.empty());
}

// What each button sets at the second signal, from the drives' hand-computed
// runs; OK applies it as one undo step.
struct TValueCase
{
    const char *Button;
    int Rows;
    std::function<float(const IntersectionLink &)> Read;
    float Expected;
};

TEST_F(EditIntnTripLogsTest, EachButtonSetsTheAverageOfTheRunsAsOneUndoStep)
{
    addDrives();
    const TValueCase cases[] = {
        // (1056 + 1320 + 1056) / 3 ft, the dog-leg counted along its sides.
        {"GetDistanceFromTripLogsBtn", 3, [](const IntersectionLink &x) { return x.Distance; },
         1144.0f},
        // East: 2112 ft in 24 + 16 s is 52.8 ft/s; west: 1056 ft in 16 s.
        {"SpeedTripLogBtnRight", 2,
         [](const IntersectionLink &x) { return x.Approaches[DirRight].Speed; }, 36.0f},
        {"SpeedTripLogBtnLeft", 1,
         [](const IntersectionLink &x) { return x.Approaches[DirLeft].Speed; }, 45.0f},
        // Equal timings: the green follows the previous one's by the mean
        // travel time, (24 + 20) / 2 = 22 s of 88 s; west 16 s after the next.
        {"OffsetBtnRight", 2, [](const IntersectionLink &x) { return x.Offset; }, 25.0f},
        {"OffsetBtnLeft", 1, [](const IntersectionLink &x) { return x.Offset; },
         100.0f * 16.0f / Cycle},
    };
    for (const TValueCase &c : cases) {
        SCOPED_TRACE(c.Button);
        const std::vector<std::uint8_t> before = Stream(d.Network);
        d.Prompter.Asked.clear();
        d.Prompter.Answers = {TAnswer::No, TAnswer::No}; // nothing further downstream
        const float stored = c.Read(d.at(1, 2));
        open(2);
        EXPECT_EQ(choose(find(c.Button)), c.Rows);
        EXPECT_NEAR(c.Read(dialog->copy().record()), c.Expected, 0.01);
        EXPECT_EQ(c.Read(d.at(1, 2)), stored); // not before OK
        find("OKBtn")->click();
        EXPECT_NEAR(c.Read(d.at(1, 2)), c.Expected, 0.01);
        EXPECT_EQ(d.Prompter.Asked.size(), std::string(c.Button).starts_with("Speed") ? 1u : 0u);
        d.List.UndoLast();
        EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
    }
}

TEST_F(EditIntnTripLogsTest, AnOffsetFromTheRunsMovesTheLinkedCopyAndItsBands)
{
    addDrives();
    d.Prefs.Units.OffsetUnit = 1; // seconds
    const IntersectionLink &linked = d.at(2, 2);
    const float band = d.at(1, 2).Bands[0][0].BandOffset;
    open(2);
    choose(find("OffsetBtnRight"));
    EXPECT_NEAR(dialog->copy().record().Bands[0][0].BandOffset, band + 25.0f, 0.01);
    // The field shows it as if typed.
    EXPECT_EQ(find<TScaledSimpleField>("Offset")->text(), "22");
    find("OKBtn")->click();
    EXPECT_NEAR(d.at(1, 2).Offset, 25.0f, 0.01);
    EXPECT_NEAR(linked.Offset, 25.0f, 0.01);
}

TEST_F(EditIntnTripLogsTest, CancelInTheValueDialogChangesNothing)
{
    addDrives();
    open(2);
    const IntersectionRecord copy = dialog->copy().record();
    const QString shown = find<TScaledSimpleField>("Distance")->text();
    for (const char *name : Buttons)
        EXPECT_GT(choose(find(name), false), 0) << name;
    EXPECT_TRUE(static_cast<const IntersectionRecord &>(dialog->copy().record()) == copy);
    EXPECT_EQ(find<TScaledSimpleField>("Distance")->text(), shown);
}

// Standing 10 ft before the first signal for 20 s, then 2 m/s^2 up to 30
// mph; the clock shifted so that a car at that speed would have passed the
// signal `lost` seconds after its through green started.
std::vector<TDriveReading> StartUp(double stopAt = 20.0)
{
    const double v = 30 * Mph;
    return TProfile {-10, 0, {{stopAt, 0}, {v / 2, 2}, {30, 0}}}.readings();
}

float ShiftFor(const IntersectionLink &x, double lost, double stopAt = 20.0)
{
    const double v = 30 * Mph;
    const double passed = stopAt + v / 4 + 10 * FeetToMetres / v;
    const double green = ThroughStart(x, Cycle, DirRight, true) * Cycle / 100.0;
    return static_cast<float>(lost + green - passed);
}

TEST_F(EditIntnTripLogsTest, TheMovementDialogTakesTheMeanStartUpLostTime)
{
    addLog(StartUp(), ShiftFor(d.at(1, 1), 5.0));
    addLog(StartUp(), ShiftFor(d.at(1, 1), 3.0));
    const std::vector<std::uint8_t> before = Stream(d.Network);
    open(1);
    // Lost times are measured at the artery's through greens, East here.
    const auto lostTimeButton = [this](const char *arrow) {
        bool on = false;
        WithModalDialog<TMovementParametersForm>([&] { find(arrow)->click(); },
                                                 [&](TMovementParametersForm &form) {
                                                     on = form.tripLogButton()->isEnabled();
                                                     form.reject();
                                                 });
        return on;
    };
    EXPECT_FALSE(lostTimeButton("ThroughSplitBtnLeft"));
    EXPECT_FALSE(lostTimeButton("ThroughSplitBtnInto"));
    EXPECT_TRUE(lostTimeButton("LeftSplitBtnRight"));

    // Cancel in the value dialog leaves the field; OK puts in the mean.
    QString cancelled, chosen;
    WithModalDialog<TMovementParametersForm>(
        [&] { find("ThroughSplitBtnRight")->click(); },
        [&](TMovementParametersForm &form) {
            auto *field = form.findChild<QDoubleSpinBox *>(QStringLiteral("StartUpLostTime"));
            WithModalDialog<TTripValueForm>([&] { form.tripLogButton()->click(); },
                                            [](TTripValueForm &value) { value.reject(); });
            cancelled = field->text();
            WithModalDialog<TTripValueForm>([&] { form.tripLogButton()->click(); },
                                            [](TTripValueForm &value) {
                                                EXPECT_EQ(value.list()->topLevelItemCount(), 2);
                                                value.accept();
                                            });
            chosen = field->text();
            form.accept();
        });
    const float stored = d.at(1, 1).Approaches[DirRight].Movements[MvThrough].StartUpLostTime;
    EXPECT_EQ(cancelled, QString::number(stored, 'f', 1));
    EXPECT_EQ(chosen, QStringLiteral("4.0"));
    EXPECT_NEAR(dialog->copy().record().Approaches[DirRight].Movements[MvThrough].StartUpLostTime,
                4.0, 1e-4);
    find("OKBtn")->click();
    EXPECT_NEAR(d.at(1, 1).Approaches[DirRight].Movements[MvThrough].StartUpLostTime, 4.0, 1e-4);
    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
}

} // namespace
} // namespace korva::test
