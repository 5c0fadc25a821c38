// "TT && D Report..." and the dialogs that choose trip logs: the travel time
// and delay dialog on logs driven along a synthetic artery, and the value
// dialogs of the intersection editor on hand-made run values.

#include "MainWindowTestUtil.h"
#include "app/ColorRegions.h"
#include "app/CommandActions.h"
#include "app/ReportColumnsDlg.h"
#include "app/TTandDCommand.h"
#include "app/TripTravelTimeAndDelayForm.h"
#include "app/TripValueForms.h"
#include "gps/SyntheticDrive.h"
#include "model/Enums.h"
#include "model/TripLogOptions.h"
#include "settings/SettingsEntries.h"
#include "views/HelpPages.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <cstring>

namespace korva::test {
namespace {

// 30 mph is 30 * 5280 / 3600 = 44 ft per second.
constexpr double Feet = 44.0; // per second: 30 mph

// The texts of one column, top row first.
QStringList Column(const QTreeWidget *list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

// The column-0 texts of the rows whose box is checked.
QStringList Checked(const QTreeWidget *list)
{
    QStringList names;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->checkState(0) == Qt::Checked)
            names << list->topLevelItem(row)->text(0);
    return names;
}

void Check(QTreeWidget *list, int row, bool on)
{
    list->topLevelItem(row)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Fixture with a five-signal artery and logs driven along or across it, and a way to open the
// report dialog.
class TTandDReport : public MainWindowTest
{
protected:
    // Five signals 1000 ft apart along an East-bound artery.
    void openArtery()
    {
        TTestArtery made({0, 1000, 2000, 3000, 4000});
        made.Artery->ArterialParms.DiagramName = "Main Street";
        made.Artery->ArterialParms.ForwardDirection = DirEast;
        // The window is shown and events are processed so the artery's diagram opens and becomes
        // the active one.
        show();
        window->replaceDocument(std::move(made.Network));
        ProcessEvents();
    }
    void addLog(const std::string &name, int type, const std::vector<TFeet> &legs,
                double start = 46000.5)
    {
        // The log is driven through the leg points at Feet per second, starting at the given time.
        auto log = std::make_unique<TTripLog>(MakeLog(AlongLegs(legs, Feet), start));
        log->Header.Name = name;
        log->Header.Type = static_cast<std::uint8_t>(type);
        window->document().TripLogs.append(std::move(log));
        // The signal makes the command re-check whether it can run.
        emit window->tripLogsChanged();
    }
    // Logs: there and back (Before), east only (After), west only (Neither,
    // started first), and one across the artery that does not run along it.
    void addLogs()
    {
        // East past all five signals, 30 ft to the north, then back west: two runs, one in each
        // direction.
        addLog("There and back", TripBefore, {{-200, 0}, {4200, 0}, {4200, 30}, {-200, 30}});
        addLog("Eastward", TripAfter, {{-200, 0}, {4200, 0}}, 46000.6);
        addLog("Westward", TripNeither, {{4200, 0}, {-200, 0}}, 46000.4);
        // Crosses the artery at 2000 ft without running along it, so it never counts as a run.
        addLog("Across", TripNeither, {{2000, -3000}, {2000, 3000}});
    }
    QAction *report() const { return window->commands().action(TCommand::ViewTTandDReport); }

    // Returns null if triggering the command opened no form.
    TTripTravelTimeAndDelayForm *openForm()
    {
        report()->trigger();
        ProcessEvents();
        return window->findChild<TTripTravelTimeAndDelayForm *>();
    }
    TTripLogOptions storedOptions() const
    {
        return window->settings().read(settings::TravelTimeAndDelayOptions);
    }
};

TEST_F(TTandDReport, IsChosenOnlyWhileALogRunsAlongTheActiveArtery)
{
    openArtery();
    ASSERT_NE(window->activeDiagram(), nullptr);
    EXPECT_FALSE(report()->isEnabled());
    addLog("Across", TripNeither, {{2000, -3000}, {2000, 3000}});
    EXPECT_FALSE(report()->isEnabled());
    addLog("Eastward", TripAfter, {{-200, 0}, {4200, 0}});
    EXPECT_TRUE(report()->isEnabled());
    // Removes Eastward, leaving only Across, which runs no stretch of the artery.
    window->document().TripLogs.take(1);
    emit window->tripLogsChanged();
    EXPECT_FALSE(report()->isEnabled());
}

TEST_F(TTandDReport, ListsTheLogsAlongTheArteryWithTheirRunsAndDirection)
{
    openArtery();
    addLogs();
    // The log's selection flag supplies the form's check, so Eastward opens unchecked.
    TripSelectionFlags().setSelected(&window->document().TripLogs.at(1), false);
    TTripTravelTimeAndDelayForm *form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Travel Time and Delay Report"));
    EXPECT_EQ(form->tableLabel()->text(),
              QStringLiteral("Travel Time and Delay Report for Main Street"));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("ThresholdLabel"))->text(),
              QStringLiteral("&Report time spent below (mph):"));
    EXPECT_EQ(form->findChild<QPushButton *>(QStringLiteral("ColumnsButton"))->text(),
              QStringLiteral("Co&lumns..."));
    EXPECT_EQ(HelpTargetOf(form).Topic, 195);
    QTreeWidget *list = form->list();
    EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("Runs"));
    EXPECT_EQ(list->headerItem()->text(4), QStringLiteral("Travel Direction"));
    // Across runs nowhere along the artery and is left out.
    EXPECT_EQ(Column(list, 0), (QStringList {"There and back", "Eastward", "Westward"}));
    EXPECT_EQ(Column(list, 2), (QStringList {"Before", "After", "Neither"}));
    EXPECT_EQ(Column(list, 3), (QStringList {"2", "1", "1"}));
    EXPECT_EQ(Column(list, 4), (QStringList {"Both", "East", "West"}));
    const TTripLog &after = window->document().TripLogs.at(1);
    // The direction text takes the log's display colour under the window's colour preferences.
    EXPECT_EQ(list->topLevelItem(1)->foreground(4).color(),
              ColorFromStored(after.DisplayColor(window->preferences().Colors)));
    // The checks are the logs' flags, and follow the boxes.
    EXPECT_EQ(Checked(list), (QStringList {"There and back", "Westward"}));
    Check(list, 0, false);
    EXPECT_FALSE(TripSelectionFlags().selected(&window->document().TripLogs.at(0)));

    // By start time, then reversed; by name.
    form->sortBy(1);
    // By start time: Westward 46000.4, There and back 46000.5, Eastward 46000.6.
    EXPECT_EQ(Column(list, 0), (QStringList {"Westward", "There and back", "Eastward"}));
    form->sortBy(1);
    EXPECT_EQ(Column(list, 0), (QStringList {"Eastward", "There and back", "Westward"}));
    form->sortBy(0);
    // Sorted by name, the order is the same as the reversed start order.
    EXPECT_EQ(Column(list, 0), (QStringList {"Eastward", "There and back", "Westward"}));
    form->sortBy(3);
    EXPECT_EQ(Column(list, 3), (QStringList {"1", "1", "2"}));
    // Left open: the main window and its settings go first.
}

TEST_F(TTandDReport, CheckUncheckAndToggleActOnTheSelectedRowsElseOnAll)
{
    openArtery();
    addLogs();
    TTripTravelTimeAndDelayForm *form = openForm();
    ASSERT_NE(form, nullptr);
    QTreeWidget *list = form->list();
    // The three logs along the artery all start checked.
    EXPECT_EQ(form->resultLabel()->text(), QStringLiteral("Trip logs in the report: 3"));
    form->UncheckAllExecute();
    EXPECT_TRUE(Checked(list).isEmpty());
    EXPECT_FALSE(form->okButton()->isEnabled());
    form->accept();
    // Ok with no log checked is refused, so the form stays open.
    EXPECT_TRUE(form->isVisible()); // refused
    form->ToggleAllExecute();
    EXPECT_EQ(Checked(list).size(), 3);
    // A single selected row counts as no selection, so the command acts on every row.
    list->topLevelItem(0)->setSelected(true); // one selected row: still all
    form->UncheckAllExecute();
    EXPECT_TRUE(Checked(list).isEmpty());
    // With rows 0 and 2 selected, Toggle All inverts only those two.
    list->topLevelItem(2)->setSelected(true);
    form->ToggleAllExecute();
    EXPECT_EQ(Checked(list), (QStringList {"There and back", "Westward"}));
    list->clearSelection();
    // No selection, so every row is checked.
    form->CheckAllExecute();
    EXPECT_EQ(Checked(list).size(), 3);
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    // Toggling the checked rows 0 and 2 leaves only Eastward.
    form->ToggleAllExecute();
    EXPECT_EQ(Checked(list), (QStringList {"Eastward"}));
    EXPECT_TRUE(form->okButton()->isEnabled());
    EXPECT_EQ(form->resultLabel()->text(), QStringLiteral("Trip logs in the report: 1"));
    form->reject();
}

TEST_F(TTandDReport, OkHandsTheCheckedLogsAndTheOptionsToTheReportAndStoresThem)
{
    openArtery();
    addLogs();
    const TDiagramArterial *artery = nullptr;
    std::vector<const TTripLog *> logs;
    TTripLogOptions options;
    auto *command = window->findChild<TTTandDCommand *>();
    ASSERT_NE(command, nullptr);
    // The lambda keeps the arguments of reportChosen for the checks after Ok.
    QObject::connect(command, &TTTandDCommand::reportChosen, window.get(),
                     [&](const TDiagramArterial *a, const std::vector<const TTripLog *> &l,
                         const TTripLogOptions &o) {
                         artery = a;
                         logs = l;
                         options = o;
                     });
    TTripTravelTimeAndDelayForm *form = openForm();
    ASSERT_NE(form, nullptr);
    // The thresholds start at 10 and 30 mph.
    EXPECT_DOUBLE_EQ(form->threshold(0)->value(), 10.0);
    EXPECT_DOUBLE_EQ(form->threshold(1)->value(), 30.0);
    form->threshold(0)->setValue(12.5);
    Check(form->list(), 1, false);
    // Sorting by start gives Westward, There and back, Eastward, and the report takes the checked
    // logs in this order.
    form->sortBy(1); // Westward, There and back

    // Columns 0 and 30 off, the rest as they were.
    TReportColumnsDlg *columns = form->ColumnsExecute();
    // 31 report columns, one check box each.
    ASSERT_EQ(columns->list()->count(), 31);
    EXPECT_EQ(columns->list()->item(3)->text(),
              QStringLiteral("TL: Travel Distance from previous Node (feet)"));
    EXPECT_EQ(columns->list()->item(14)->text(),
              QStringLiteral("BS1T: Time spent Below Speed #1 (10 mph) while Traveling from "
                             "previous Node (seconds)"));
    columns->list()->item(0)->setCheckState(Qt::Unchecked);
    columns->list()->item(30)->setCheckState(Qt::Unchecked);
    columns->accept();
    ProcessEvents();

    form->okButton()->click();
    ProcessEvents();
    // Ok closes and deletes the form.
    EXPECT_EQ(window->findChild<TTripTravelTimeAndDelayForm *>(), nullptr);
    EXPECT_EQ(artery, &window->activeDiagram()->artery());
    const auto &all = window->document().TripLogs;
    // Westward is document index 2 and There and back index 0, in the list's sorted order, without
    // the unchecked Eastward.
    EXPECT_EQ(logs, (std::vector<const TTripLog *> {&all.at(2), &all.at(0)}));
    EXPECT_FLOAT_EQ(options.SpeedThreshold1, 12.5f);
    EXPECT_FLOAT_EQ(options.SpeedThreshold2, 30.0f);

    const std::optional<std::vector<std::uint8_t>> bytes =
        window->settings().binaryValue(QStringLiteral("TravelTimeAndDelayOptions"));
    ASSERT_TRUE(bytes);
    // The stored block is 96 bytes: the first threshold as a float at offset 8, one byte per
    // column at 64 to 94, and byte 95 set to zero.
    ASSERT_EQ(bytes->size(), 96u);
    float threshold1 = 0.0f;
    std::memcpy(&threshold1, bytes->data() + 8, 4);
    EXPECT_FLOAT_EQ(threshold1, 12.5f);
    for (std::size_t k = 0; k < 31; ++k)
        EXPECT_EQ((*bytes)[64 + k], k == 0 || k == 30 ? 0 : 1) << k;
    EXPECT_EQ((*bytes)[95], 0);
    EXPECT_EQ(storedOptions(), options);

    // The next dialog starts from the stored options; Cancel still keeps a
    // changed threshold.
    form = openForm();
    ASSERT_NE(form, nullptr);
    // The new form reads the threshold stored by the previous Ok.
    EXPECT_DOUBLE_EQ(form->threshold(0)->value(), 12.5);
    form->threshold(1)->setValue(25.0);
    form->reject();
    ProcessEvents();
    // Cancel still stores the changed second threshold.
    EXPECT_FLOAT_EQ(storedOptions().SpeedThreshold2, 25.0f);

    // A checked log that went while the dialog was open is not reported.
    form = openForm();
    ASSERT_NE(form, nullptr);
    // gone keeps the removed log alive; Westward is now index 1 and stays checked, while
    // Eastward's box was cleared earlier.
    const std::unique_ptr<TTripLog> gone = window->document().TripLogs.take(0);
    form->okButton()->click();
    ProcessEvents();
    EXPECT_EQ(logs, (std::vector<const TTripLog *> {&all.at(1)}));
}

// Hand-made run values of two logs at the third of five intersections.
class TripValueForms : public MainWindowTest
{
protected:
    // Builds five named intersections and two logs whose run values sit at the third intersection.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        const char *names[] = {"First", "Second", "Third", "Fourth", "Fifth"};
        for (const char *name : names) {
            auto x = std::make_unique<IntersectionLink>();
            x->IntersectName = name;
            artery.appendIntersection(std::move(x));
        }
        a.Header.Name = "Run A";
        a.Header.StartTime = 46000.5;
        b.Header.Name = "Run B";
        b.Header.StartTime = 46000.4;
        b.Header.Type = TripAfter;
        TRunValues va, vb;
        // Run A has two runs, 1000 and 1012 ft, and Run B one of 994 ft: the mean is 3006 / 3 =
        // 1002.
        va.DistanceToPrevious = {1000.0, 1012.0};
        vb.DistanceToPrevious = {994.0};
        va.LinkDistance[1] = {880.0, 900.0};
        // Travel times are fractions of a day: 20 / 86400 days is 20 s.
        va.LinkTravelTime[1] = {20.0 / 86400, 30.0 / 86400};
        vb.LinkDistance[1] = {1100.0};
        vb.LinkTravelTime[1] = {25.0 / 86400};
        va.StartUpLostTimes[0] = {2.5};
        // Lost times 2.5, 3.0 and 4.5 s average 10 / 3, shown as 3.3.
        vb.StartUpLostTimes[0] = {3.0, 4.5};
        runs.Logs = {{&a, va}, {&b, vb}};
    }
    // Takes ownership of the new form and destroys the previous one.
    TTripValueForm *form(TTripValueForm *made)
    {
        m_form.reset(made);
        return made;
    }

    TDiagramArterial artery;
    TTripLog a, b;
    TCollectedRuns runs;
    std::unique_ptr<TTripValueForm> m_form;
};

TEST_F(TripValueForms, DistanceListsEveryRunAndAveragesTheCheckedOnes)
{
    // Index 2 is the third intersection, so the distances are measured from Second.
    TTripValueForm *f =
        form(MakeTripDistanceForm(window->settings(), window->preferences(), runs, artery, 2));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Travel Distance to Third"));
    EXPECT_EQ(f->tableLabel()->text(),
              QStringLiteral("Set travel distance from Second to the average of these trips:"));
    const QTreeWidget *list = f->list();
    EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("Run #"));
    EXPECT_EQ(Column(list, 0), (QStringList {"Run A", "Run A", "Run B"}));
    EXPECT_EQ(Column(list, 3), (QStringList {"1", "2", "1"}));
    EXPECT_EQ(Column(list, 4), (QStringList {"1000 feet", "1012 feet", "994 feet"}));
    EXPECT_EQ(f->resultLabel()->text(), QStringLiteral("Average of 3 trips:"));
    EXPECT_EQ(f->resultValue()->text(), QStringLiteral("1002 feet"));
    EXPECT_DOUBLE_EQ(*f->result(), 1002.0);
    Check(f->list(), 2, false);
    // Leaving out Run B's 994 ft gives (1000 + 1012) / 2 = 1006.
    EXPECT_DOUBLE_EQ(*f->result(), 1006.0);
    EXPECT_EQ(f->resultLabel()->text(), QStringLiteral("Average of 2 trips:"));
    f->UncheckAllExecute();
    // With no run checked there is no result, and Ok is disabled.
    EXPECT_FALSE(f->result());
    EXPECT_FALSE(f->okButton()->isEnabled());
}

TEST_F(TripValueForms, OffsetSpeedAndLostTimeShowTheirValuesAndMeans)
{
    // Travel times of direction 1 collected at the fourth intersection: to the third.
    TTripValueForm *offset =
        form(MakeTripOffsetForm(window->settings(), window->preferences(), runs, artery, 2, 1));
    EXPECT_EQ(offset->windowTitle(), QStringLiteral("Travel Time to Third"));
    EXPECT_EQ(offset->tableLabel()->text(),
              QStringLiteral("Set offset relative to Fourth to the average of these trips:"));
    // The travel times 20, 30 and 25 s average to 25.
    EXPECT_EQ(Column(offset->list(), 4), (QStringList {"20.0", "30.0", "25.0"}));
    EXPECT_EQ(offset->resultValue()->text(), QStringLiteral("25.0 seconds"));
    EXPECT_NEAR(*offset->result(), 25.0, 1e-9);

    // 880 ft in 20 s = 30 mph; 900 / 30 s = 20.45; 1100 / 25 s = 30; all:
    // 2880 ft / 75 s = 26.18 mph.
    TTripValueForm *speed =
        form(MakeTripSpeedForm(window->settings(), window->preferences(), runs, artery, 2, 1));
    EXPECT_EQ(speed->windowTitle(), QStringLiteral("Travel Speed from Third"));
    EXPECT_EQ(speed->tableLabel()->text(),
              QStringLiteral("Set travel speed to Second to the average of these trips:"));
    // 900 ft in 30 s is 30 ft/s, or 20.45 mph, shown as 20.5.
    EXPECT_EQ(Column(speed->list(), 4), (QStringList {"30 mph", "20.5 mph", "30 mph"}));
    EXPECT_EQ(speed->resultValue()->text(), QStringLiteral("26.2 mph"));
    EXPECT_NEAR(*speed->result(), 2880.0 / 75.0 / (5280.0 / 3600.0), 1e-9);

    TTripValueForm *lost = form(
        MakeTripStartUpLostTimeForm(window->settings(), window->preferences(), runs, artery, 2, 0));
    EXPECT_EQ(lost->windowTitle(), QStringLiteral("Start Up Lost Time from Third"));
    EXPECT_EQ(lost->tableLabel()->text(),
              QStringLiteral("Set Start Up Lost Time from Third to the average of these trips:"));
    EXPECT_EQ(Column(lost->list(), 0), (QStringList {"Run A", "Run B", "Run B"}));
    EXPECT_EQ(Column(lost->list(), 4), (QStringList {"2.5", "3.0", "4.5"}));
    EXPECT_EQ(lost->resultValue()->text(), QStringLiteral("3.3 seconds"));
    // The second sort reverses the first, giving descending values.
    lost->sortBy(4);
    lost->sortBy(4);
    EXPECT_EQ(Column(lost->list(), 4), (QStringList {"4.5", "3.0", "2.5"}));
    Check(lost->list(), 0, false);
    // The 4.5 s row is unchecked, leaving (3.0 + 2.5) / 2 = 2.75.
    EXPECT_NEAR(*lost->result(), 2.75, 1e-9);
}

TEST_F(TripValueForms, ChooseGivesTheMeanOnOkAndNothingOnCancelOrWithoutRuns)
{
    // Queues a zero-delay timer that accepts or rejects whichever modal dialog is active; it must
    // be queued before ChooseTripValue blocks on the dialog.
    const auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                ok ? dialog->accept() : dialog->reject();
        });
    };
    answer(true);
    EXPECT_EQ(ChooseTripValue(
                  MakeTripDistanceForm(window->settings(), window->preferences(), runs, artery, 2)),
              std::optional<double>(1002.0));
    answer(false);
    EXPECT_FALSE(ChooseTripValue(
        MakeTripDistanceForm(window->settings(), window->preferences(), runs, artery, 2)));
    // The runs hold link values only in direction 1, and no answer is queued for this call.
    EXPECT_FALSE(ChooseTripValue(
        MakeTripSpeedForm(window->settings(), window->preferences(), runs, artery, 2, 0)));
}

} // namespace
} // namespace korva::test
