/*
 * Tests the intersection editor dialog on the undo test document, and the F7 command that opens it
 * from the main window. Before each test, the EditIntnDialog fixture sets the document to a 90 s
 * cycle at half cycle, names the intersection and sets a 33.3333 % right through split. It then
 * opens the editor and drives its fields by object name. Most tests serialise the network with
 * Stream before and after, to show that only OK, Apply or Next writes to the document and that
 * undo restores it byte for byte. The prompter records each question and gives the scripted
 * answers; the window test acts inside the modal editor through withDialog.
 */
#include "app/EditIntn.h"

#include "EditIntnDialogTest.h"
#include "ThreeArteriesWindowTest.h"
#include "app/CommandActions.h"
#include "app/DiagramWindows.h"
#include "app/DualRingPicture.h"
#include "app/EditIntnFields.h"
#include "edit/UndoTestDocument.h"
#include "model/Text1252.h"
#include "settings/SettingsStore.h"
#include "timing/Capacity.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace korva::test {
namespace {

// The editor on the second intersection of the first artery of the undo
// document, cycle 90 s at half cycle.
class EditIntnDialog : public TEditIntnDialogTest<TScaledSimpleField>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        d.Network.Parameters.CycleLength = 90.0f;
        x().AdjustedCycle = AcHalf;
        x().IntersectName = Utf8ToCp1252("Main & 2nd");
        // With the 90 s cycle halved to 45 s, 33.3333 % is 15 s, the value checked on the Timings
        // page.
        x().Approaches[DirRight].Movements[MvThrough].Split = 33.3333f;
        // Bands are reset after the cycle and split edits above, so the reset sees these values.
        ResetAllBands(d.Network);
        d.Prefs.Units.SplitUnit = 1; // seconds
    }

    IntersectionLink &x() { return d.at(1, 2); }

    // The defaults open the intersection that x() returns, so x() reads the record this editor
    // writes back to.
    TEditIntersectionDlg &open(int artery = 1, int intersection = 2)
    {
        return TEditIntnDialogTest::open(artery, intersection);
    }

    // The user types a number and leaves the field.
    void type(const char *name, double value)
    {
        // With no type argument, find() looks up a TScaledSimpleField, the fixture's Control type.
        TScaledSimpleField *field = find(name);
        field->setValue(value);
        // setValue stands for the typing; emitting editingFinished stands for leaving the field,
        // which is when these tests expect the editor to take the value.
        emit field->editingFinished();
    }

    QString shown(const char *name) const { return find(name)->text(); }
};

TEST_F(EditIntnDialog, EveryPageIsFilledFromTheIntersection)
{
    d.Prefs.Units.SplitDecimals = 1;
    TEditIntersectionDlg &dlg = open();
    EXPECT_EQ(dlg.windowTitle(), "Edit Intersection");
    auto *pages = find<QTabWidget>("Pages");
    QStringList tabs;
    for (int i = 0; i < pages->count(); ++i)
        tabs << pages->tabText(i);
    EXPECT_EQ(tabs,
              (QStringList {"&Name, etc.", "&Timings", "&Green Bands", "&Lanes", "&Volumes"}));
    EXPECT_EQ(find<QLineEdit>("NameOfInt")->text(), "Main & 2nd");
    EXPECT_EQ(find<QLabel>("EffectiveCycle")->text(), "(45 seconds)");
    // AdjustedCycle1 is the button checked for the AcHalf setting made in SetUp.
    EXPECT_TRUE(find<QAbstractButton>("AdjustedCycle1")->isChecked());
    EXPECT_EQ(shown("Distance"), QString::number(x().Distance, 'f', 1));
    EXPECT_EQ(shown("IDNumber"), QString::number(x().IDNumber));
    EXPECT_EQ(shown("ThroughSplitRight"), "15.0"); // 33.3333 % of 45 s
    EXPECT_EQ(find<QComboBox>("LeftPhaseRight")->currentData().toInt(),
              x().Approaches[DirRight].LeftPhaseSeq);
    EXPECT_EQ(find<QComboBox>("BandActionRightThrough")->currentData().toInt(),
              x().Bands[0][0].BandAction);
    EXPECT_EQ(shown("SpeedLeft"), QString::number(x().Approaches[DirLeft].Speed, 'f', 1));
    EXPECT_EQ(shown("NumLanesThroughInto"),
              QString::number(x().Approaches[DirInto].LaneGroups[LgThrough].NumOfLanes));
    EXPECT_EQ(shown("ThroughCapacityRight"), "1900");
    EXPECT_EQ(find<QPushButton>("GetNextIntRight")->toolTip(),
              "Accept Changes and Go to Next Intersection");
    EXPECT_EQ(find<QPushButton>("GetNextIntLeft")->toolTip(),
              "Accept Changes and Go to Previous Intersection");
    for (const char *waiting : {"GetDistanceFromTripLogsBtn", "GPSPositionBtn", "OffsetBtnRight",
                                "SpeedTripLogBtnLeft", "LoadVolumesBtn", "SaveVolumesBtn"})
        EXPECT_FALSE(find<QPushButton>(waiting)->isEnabled()) << waiting;

    // Split unit 0 shows the stored percentage itself, so 33.3333 appears as 33.33 with two
    // places; open() replaces the earlier dialog with a new one.
    d.Prefs.Units.SplitUnit = 0;
    d.Prefs.Units.SplitDecimals = 2;
    open();
    EXPECT_EQ(shown("ThroughSplitRight"), "33.33");
}

TEST_F(EditIntnDialog, SaturationFlowsAndMovementButtonsFollowThePreferences)
{
    // With saturation flows shown, the capacity field is read-only and shows the adjusted flow for
    // the 45 s cycle; choosing ShowSatFlow0 makes it editable again with the base 1900.
    d.Prefs.Desktop.ShowSatFlow = 1;
    d.Prefs.Desktop.FlatMovementButtons = true;
    open();
    TScaledSimpleField *flow = find("ThroughCapacityRight");
    EXPECT_TRUE(flow->isReadOnly());
    EXPECT_EQ(flow->text(),
              QString::number(AdjustedSaturationFlows(x(), 45.0f, DirRight, EditorSatFlows)[0]));
    EXPECT_TRUE(find<QPushButton>("ThroughSplitBtnRight")->isFlat());
    find<QAbstractButton>("ShowSatFlow0")->click();
    EXPECT_FALSE(flow->isReadOnly());
    EXPECT_EQ(flow->text(), "1900");
}

TEST_F(EditIntnDialog, TheCycleChoiceChangesTheSecondsShown)
{
    open();
    // Doubling 90 s gives 180 s, and 33.3333 % of 180 s is 60 s. The choice lands in the dialog's
    // copy, while the document keeps AcHalf.
    find<QAbstractButton>("AdjustedCycle2")->click();
    EXPECT_EQ(find<QLabel>("EffectiveCycle")->text(), "(180 seconds)");
    EXPECT_EQ(shown("ThroughSplitRight"), "60"); // still 33.3333 %
    EXPECT_EQ(dialog->copy().record().AdjustedCycle, AcDouble);
    EXPECT_EQ(x().AdjustedCycle, AcHalf);
}

TEST_F(EditIntnDialog, OpenThenOKLeavesTheDocumentByteIdentical)
{
    // Stream turns the network into bytes, and Differences describes any mismatch in the failure
    // message.
    const auto before = Stream(d.Network);
    TEditIntersectionDlg &dlg = open();
    dlg.OKExecute();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
    // The fixture's splits fail the cycle-sum check (let pass); nothing
    // else is asked.
    for (const TAsked &asked : d.Prompter.Asked)
        EXPECT_TRUE(QString::fromStdString(asked.Text).endsWith("\r\nExit anyway?")) << asked.Text;
}

TEST_F(EditIntnDialog, ASplitEditAppliesAndUndoTakesItBack)
{
    const auto before = Stream(d.Network);
    open();
    // 18 s of the 45 s effective cycle is 40 %, the percentage that Apply stores.
    type("ThroughSplitRight", 18.0);
    dialog->ApplyExecute();
    EXPECT_FLOAT_EQ(x().Approaches[DirRight].Movements[MvThrough].Split, 40.0f);
    EXPECT_EQ(shown("ThroughSplitRight"), "18");
    EXPECT_NE(Stream(d.Network), before);
    // One undo step takes back the whole Apply.
    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
}

// One unit setting: how it changes the preferences, which field gets which entry, how to read the
// stored value back and what that value should be in the model's units.
struct TUnitCase
{
    const char *Name;
    std::function<void(TPreferences &)> Units;
    const char *Field;
    double Entered;
    std::function<float(const IntersectionLink &)> Stored;
    float Expected;
};

TEST_F(EditIntnDialog, EntriesAreStoredInTheModelsUnits)
{
    // Worked values: 1 mile is 5280 ft; 9 s of 45 s is 20 %; 9.45 s of 45 s is 21 %; an offset of
    // 9 s is 20 % of the cycle; 80 km/h divided by 1.609344 is about 49.7097 mph.
    const TUnitCase cases[] = {
        {"a mile", [](TPreferences &p) { p.Units.DistanceUnit = UnitMiles; }, "Distance", 1.0,
         [](const IntersectionLink &x) { return x.Distance; }, 5280.0f},
        {"seconds, 0 places", [](TPreferences &p) { p.Units.SplitDecimals = 0; }, "LeftSplitRight",
         9.0,
         [](const IntersectionLink &x) { return x.Approaches[DirRight].Movements[MvLeft].Split; },
         20.0f},
        {"seconds, 2 places", [](TPreferences &p) { p.Units.SplitDecimals = 2; }, "LeftSplitRight",
         9.45,
         [](const IntersectionLink &x) { return x.Approaches[DirRight].Movements[MvLeft].Split; },
         21.0f},
        {"offset seconds", [](TPreferences &p) { p.Units.OffsetUnit = 1; }, "Offset", 9.0,
         [](const IntersectionLink &x) { return x.Offset; }, 20.0f},
        {"km/h", [](TPreferences &p) { p.Units.SpeedUnit = 4; }, "SpeedRight", 80.0,
         [](const IntersectionLink &x) { return x.Approaches[DirRight].Speed; }, 49.7097f},
    };
    x().Approaches[DirRight].LeftPhaseSeq = LpLead;
    for (const TUnitCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Preferences are rebuilt for each case so no unit carries over. Each case opens a new
        // dialog because OK in the case before changed x().
        d.Prefs = TPreferences();
        c.Units(d.Prefs);
        open();
        type(c.Field, c.Entered);
        dialog->OKExecute();
        EXPECT_NEAR(c.Stored(x()), c.Expected, 1e-3);
    }
}

TEST_F(EditIntnDialog, ACheckAnsweredNoShowsItsPageAndField)
{
    open();
    dialog->show();
    type("ThroughSplitRight", 40.0); // the ring no longer sums to the cycle
    // Answering No to the cycle-sum question must refuse OK, show the Timings page with the
    // offending field focused and leave the document untouched. Apply then asks its own wording of
    // the question.
    d.Prompter.Answers = {TAnswer::No};
    const auto before = Stream(d.Network);
    dialog->OKExecute();
    ASSERT_FALSE(d.Prompter.Asked.empty());
    EXPECT_TRUE(QString::fromStdString(d.Prompter.Asked[0].Text).endsWith("\r\nExit anyway?"));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(find<QTabWidget>("Pages")->tabText(dialog->currentPage()), "&Timings");
    EXPECT_EQ(dialog->focusWidget(), find("ThroughSplitRight"));
    EXPECT_EQ(Stream(d.Network), before);

    d.Prompter.Answers = {TAnswer::No};
    d.Prompter.Asked.clear();
    dialog->ApplyExecute();
    EXPECT_TRUE(
        QString::fromStdString(d.Prompter.Asked.at(0).Text).endsWith("\r\nApply changes anyway?"));
}

TEST_F(EditIntnDialog, NextAndPreviousApplyAndMoveOnButNotPastTheEnds)
{
    // The run starts on the third intersection so that one Next reaches the fourth, which the test
    // treats as the artery's last.
    TEditIntersectionDlg &dlg = open(1, 3);
    std::vector<IntersectionLink *> moved;
    dlg.setNeighbourHandler([&](IntersectionLink &to) { moved.push_back(&to); });
    dlg.setCurrentPage(2);
    type("SpeedRight", 31.0);
    // Next applies the speed typed on the current page, calls the neighbour handler with the next
    // intersection and keeps page 2 showing.
    dlg.NeighbourExecute(0);
    EXPECT_FLOAT_EQ(d.at(1, 3).Approaches[DirRight].Speed, 31.0f);
    ASSERT_EQ(moved, (std::vector<IntersectionLink *> {&d.at(1, 4)}));
    EXPECT_EQ(&dlg.copy().stored(), &d.at(1, 4));
    EXPECT_EQ(dlg.currentPage(), 2);
    EXPECT_EQ(shown("SpeedRight"), QString::number(d.at(1, 4).Approaches[DirRight].Speed, 'f', 1));

    // The snapshot is taken after the first Next applied, so it covers only the moves that follow.
    const auto before = Stream(d.Network);
    const std::string undo = d.List.CommandText();
    // At the end Next does nothing: the handler is not called and the undo list's command text
    // stays the same.
    dlg.NeighbourExecute(0); // the last intersection
    EXPECT_EQ(moved.size(), 1u);
    EXPECT_EQ(d.List.CommandText(), undo);
    // Previous with nothing typed goes back to the third intersection without writing to the
    // document.
    dlg.NeighbourExecute(1);
    EXPECT_EQ(&dlg.copy().stored(), &d.at(1, 3));
    EXPECT_EQ(Stream(d.Network), before);
}

TEST_F(EditIntnDialog, DraggingALeftTurnAcrossItsThroughMakesItLag)
{
    x().Approaches[DirRight].LeftPhaseSeq = LpLead;
    const auto before = Stream(d.Network);
    open();
    dialog->setCurrentPage(1);
    dialog->show();
    auto *ring = find<TDualRingPicture>("DualRingImagePaintBox");
    const QRect left = ring->blockRect(DirRight, MvLeft);
    // The through it leads in its ring.
    const int street = ring->blockRect(DirLeft, MvThrough).y() == left.y() ? DirLeft : DirRight;
    const QRect through = ring->blockRect(street, MvThrough);
    ASSERT_FALSE(left.isEmpty());
    ASSERT_EQ(through.y(), left.y());
    ASSERT_LT(left.center().x(), through.center().x());
    // The drag ends one pixel inside the through block's right edge, on the left turn's row, which
    // carries the leading left turn past its through.
    QTest::mousePress(ring, Qt::LeftButton, {}, left.center());
    QTest::mouseRelease(ring, Qt::LeftButton, {}, QPoint(through.right() - 1, left.center().y()));
    EXPECT_EQ(find<QComboBox>("LeftPhaseRight")->currentText(), "Lag");
    // After the drop the left-turn block lies to the right of the through, the picture of a
    // lagging left turn.
    EXPECT_GT(ring->blockRect(DirRight, MvLeft).x(), ring->blockRect(street, MvThrough).x());
    EXPECT_EQ(Stream(d.Network), before); // nothing reaches the document before OK
}

TEST_F(EditIntnDialog, LeftHandTrafficMirrorsLanesAndBandEntries)
{
    for (int rule : {0, 1}) {
        SCOPED_TRACE(rule);
        // Rule 0 gives right-hand layouts and RTOR; rule 1 mirrors the lane fields, labels the box
        // LTOR and moves the other left-turn band entry into the right-bound group.
        d.Prefs.Layout.DriveRule = static_cast<std::uint8_t>(rule);
        open();
        dialog->setCurrentPage(3);
        dialog->show();
        const int left = find("NumLanesLeftRight")->mapTo(dialog.get(), QPoint()).x();
        const int right = find("NumLanesRightRight")->mapTo(dialog.get(), QPoint()).x();
        EXPECT_EQ(left < right, rule == 0);
        EXPECT_EQ(find<QCheckBox>("RightTurnOnRedRight")->text(), rule ? "LTOR" : "RTOR");
        auto *rightBound = find<QGroupBox>("BandRight");
        EXPECT_EQ(rightBound->isAncestorOf(find<QComboBox>("BandActionLeftLeft")), rule == 1);
        EXPECT_EQ(rightBound->isAncestorOf(find<QComboBox>("BandActionRightLeft")), rule == 0);
        EXPECT_TRUE(rightBound->isAncestorOf(find<QComboBox>("BandActionRightThrough")));
    }
}

// The window fixture reuses ThreeArteriesWindowTest unchanged.
class EditIntnWindow : public ThreeArteriesWindowTest
{
};

TEST_F(EditIntnWindow, F7EditsTheSelectedIntersectionOnThePageShownLast)
{
    openThreeArteries();
    TDiagramForm *diagram = window->diagramWindows().formOf(ArteryByNumber(window->document(), 1));
    QAction *f7 = window->commands().action(TCommand::ViewIntersectionParameters);
    EXPECT_EQ(f7->shortcut(), QKeySequence(Qt::Key_F7));
    // The diagram's subwindow is made active before selecting, because F7 is expected to act on
    // that diagram's selected intersection.
    window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(diagram->parentWidget()));
    IntersectionLink &second = At(window->document(), 1, 2);
    diagram->SelectIntersection(&second);
    // Queued events are processed before the action's enabled state is checked.
    ProcessEvents();
    ASSERT_TRUE(f7->isEnabled());
    withDialog<TEditIntersectionDlg>([&] { f7->trigger(); },
                                     [&](TEditIntersectionDlg &dlg) {
                                         EXPECT_EQ(&dlg.copy().stored(), &second);
                                         dlg.setCurrentPage(4);
                                         // Next from intersection 2 moves the diagram's selection
                                         // to intersection 3, and that selection is what the
                                         // second F7 opens.
                                         dlg.NeighbourExecute(0);
                                         dlg.reject();
                                     });
    EXPECT_EQ(diagram->selectedIntersection(), &At(window->document(), 1, 3));
    withDialog<TEditIntersectionDlg>([&] { f7->trigger(); },
                                     [&](TEditIntersectionDlg &dlg) {
                                         EXPECT_EQ(&dlg.copy().stored(),
                                                   &At(window->document(), 1, 3));
                                         // The reopened editor starts on page 4, the page shown
                                         // when the editor was last closed.
                                         EXPECT_EQ(dlg.currentPage(), 4);
                                         dlg.reject();
                                     });
}

} // namespace
} // namespace korva::test
