/*
 * Tests the main window's command layer. They cover the menus and toolbar built from the command
 * table, which commands are enabled as the selection and the diagram popup change, and the Ctrl
 * keys that step an intersection's settings. They also cover the popup's submenus, the window
 * arrangement commands and the view toggles kept in the preferences. Most tests call
 * openThreeArteries first, which sets diagram to artery 1's window. selectSecond then clicks an
 * intersection in that window, so it must come after.
 */
#include "MainWindowTestUtil.h"
#include "app/CommandActions.h"
#include "app/DiagramPopup.h"
#include "app/DiagramWindows.h"
#include "app/StatusPanels.h"
#include "app/ViewCommands.h"
#include "app/WindowCommands.h"
#include "edit/LinkIntersections.h"
#include "edit/UndoList.h"
#include "edit/UndoTestDocument.h"
#include "model/Text1252.h"

#include <QComboBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace korva::test {
namespace {

// Adds helpers that open the three-artery document and drive its first diagram window. diagram
// stays null until openThreeArteries runs, so every helper that uses it needs that call first.
class MainWindowCommands : public MainWindowTest
{
protected:
    // change edits the network before it is written, so a test can put links into the file itself
    // rather than make them through the undo list.
    void openThreeArteries(const std::function<void(TNetwork &)> &change = {})
    {
        TNetwork network;
        FillUndoNetwork(network);
        if (change)
            change(network);
        // The network is written to a file and opened through the window, so the test takes the
        // same path as a real open.
        writeFile(QStringLiteral("Three.Dgm"), StreamBytes(network, 13));
        show();
        open(path(QStringLiteral("Three.Dgm")));
        ASSERT_EQ(children().size(), 3);
        // Artery 1's form is made the active subwindow, so the window's current-artery commands
        // refer to it.
        diagram = window->diagramWindows().formOf(ArteryByNumber(window->document(), 1));
        ASSERT_NE(diagram, nullptr);
        window->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow *>(diagram->parentWidget()));
        // Zoom is fixed at 100% so the click positions used by selectSecond don't depend on
        // whatever zoom was in effect.
        diagram->ApplyZoomIndex(ZoomIndexFor(100, false));
        diagram->surface()->grab(); // paints, so the geometry is known
        ProcessEvents();
    }

    // Clicks the second intersection of the first artery and gives its
    // window the keys.
    void selectSecond()
    {
        // Paints again so IntersectionX matches the current layout, since an earlier Ctrl+T may
        // have changed the diagram.
        diagram->surface()->grab();
        const TDiagramGeometry &g = diagram->surface()->geometry();
        ASSERT_GE(g.IntersectionX.size(), 2u);
        // Index 1 is the second intersection. The click lands at its x, on the plot's vertical
        // middle.
        const QPoint at(g.IntersectionX[1], g.Plot.center().y());
        // Press, then release. The button state follows Qt's rule: the left button is held during
        // the press and no button is held after the release.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, diagram->surface()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(diagram->surface(), &event);
        }
        ASSERT_EQ(diagram->artery().SelectionState, SSIntersection);
        // The Ctrl keys go to the focus widget, so the window is activated and the surface focused
        // after the click.
        activate();
        diagram->surface()->setFocus();
        ProcessEvents();
    }

    void activate()
    {
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        ProcessEvents();
    }

    void pressCtrl(Qt::Key key)
    {
        // Falls back to the main window when nothing has focus, so the key click always has a
        // receiver.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, key, Qt::ControlModifier);
        ProcessEvents();
    }

    QAction *command(TCommand c) const { return window->commands().action(c); }
    // Intersection 2 of artery 1 in the document, the one selectSecond clicks; tests compare
    // against it by address.
    IntersectionLink &second() const { return At(window->document(), 1, 2); }

    // Matches the exact caption, including the & marker. Throwing instead of returning null makes
    // a missing submenu fail the test with its caption.
    QMenu *submenu(QMenu *parent, const QString &caption) const
    {
        for (QAction *item : parent->actions())
            if (item->menu() && item->text() == caption)
                return item->menu();
        throw std::runtime_error("no submenu " + caption.toStdString());
    }

    // Leaves separators out, so comparisons don't depend on where they fall.
    static QStringList texts(const QMenu *menu)
    {
        QStringList list;
        for (const QAction *item : menu->actions())
            if (!item->isSeparator())
                list << item->text();
        return list;
    }

    TDiagramForm *diagram = nullptr;
};

// Checks each table entry against its action: object name, a non-empty status tip, caption and
// menu placement.
TEST_F(MainWindowCommands, TheMenusHoldEveryCommandOfTheTable)
{
    show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Korvara"));
    QStringList bar;
    for (const QAction *item : window->menuBar()->actions())
        bar << item->text();
    EXPECT_EQ(bar,
              (QStringList {"&File", "&Edit", "&View", "&Template", "&Optimize", "&GPS", "&Window",
                            "&Help"}));
    for (const TCommandEntry &entry : CommandTable()) {
        QAction *action = command(entry.Id);
        const QString name = QString::fromLatin1(entry.Name.data(), entry.Name.size());
        EXPECT_EQ(action->objectName(), name);
        EXPECT_FALSE(action->statusTip().isEmpty()) << entry.Name;
        // Undo's caption carries the name of the last change ("&Undo " with nothing to undo), so
        // it isn't compared with the table.
        if (entry.Id != TCommand::EditUndo) {
            EXPECT_EQ(action->text().toStdString(), entry.Caption);
        }
        // An entry with an empty Menu is checked only for name, tip and caption.
        if (entry.Menu.empty())
            continue;
        const QMenu *menu = window->commands().menu(entry.Menu);
        ASSERT_NE(menu, nullptr) << entry.Menu;
        EXPECT_TRUE(menu->actions().contains(action)) << entry.Name;
    }
    EXPECT_EQ(texts(menu("&Edit")).mid(0, 4), (QStringList {"&Undo ", "Cu&t", "&Copy", "&Paste"}));
    // Menus are looked up by a path of captions joined by '/', here the Cut submenu under Edit.
    EXPECT_EQ(texts(window->commands().menu("&Edit/-Cu&t")),
              (QStringList {"&Diagram", "&Intersection"}));
    EXPECT_EQ(texts(menu("&File")).mid(0, 3), (QStringList {"&New", "&Open...", "&Reopen"}));
    EXPECT_EQ(command(TCommand::ViewNetworkParameters)->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(command(TCommand::EditNextPageAction)->shortcut(), QKeySequence(Qt::Key_PageDown));
}

TEST_F(MainWindowCommands, CommandsOfPartsNotBuiltStayDisabled)
{
    openThreeArteries();
    // With a document open, these two stay disabled but keep a caption, while the five below are
    // enabled.
    for (TCommand c :
         {TCommand::TemplateApplyOne, TCommand::StartLoggingAction}) {
        EXPECT_FALSE(command(c)->isEnabled()) << command(c)->objectName().toStdString();
        EXPECT_FALSE(command(c)->text().isEmpty());
    }
    EXPECT_TRUE(command(TCommand::FileSave)->isEnabled());
    EXPECT_TRUE(command(TCommand::EditToggleDgmType)->isEnabled());
    EXPECT_TRUE(command(TCommand::WindowCascade)->isEnabled());
    EXPECT_TRUE(command(TCommand::ViewOutline)->isEnabled());
    EXPECT_TRUE(command(TCommand::ViewDiagramParameters)->isEnabled());
}

TEST_F(MainWindowCommands, TheToolBarOffersTheEverydayCommands)
{
    show();
    QToolBar *bar = window->toolBar();
    QStringList names;
    for (QAction *item : bar->actions())
        if (!item->isSeparator() && !item->objectName().isEmpty())
            names << item->objectName();
    EXPECT_EQ(names,
              (QStringList {"FileOpen", "FileSave", "EditCutDiagram", "EditCopyDiagram",
                            "EditPaste", "EditUndo", "EditPreviousPageAction", "EditNextPageAction",
                            "EditToggleDgmType"}));
    // File Open's tool button carries a menu.
    auto *open = qobject_cast<QToolButton *>(bar->widgetForAction(command(TCommand::FileOpen)));
    ASSERT_NE(open, nullptr);
    EXPECT_NE(open->menu(), nullptr);
    EXPECT_NE(bar->findChild<QComboBox *>(QStringLiteral("ScaleBox")), nullptr);
}

// Shows that the current intersection, status panel 0 and the popup commands all follow the
// selection.
TEST_F(MainWindowCommands, SelectingAnIntersectionEnablesItsCommandsAndNamesIt)
{
    openThreeArteries();
    EXPECT_FALSE(command(TCommand::EditCopyIntersection)->isEnabled());
    selectSecond();
    EXPECT_EQ(window->CurrentIntersection(), &second());
    EXPECT_EQ(window->statusPanels().panel(0)->text(),
              QString::fromStdString(Cp1252ToUtf8(second().IntersectName)));
    EXPECT_TRUE(command(TCommand::PopupCycleLength)->isEnabled());
    EXPECT_TRUE(command(TCommand::PopupForwardBand)->isEnabled());
    // The diagram opens as time-space, so the band command is on and the queue command is off;
    // Ctrl+F reaches the queue only after Ctrl+T.
    EXPECT_FALSE(command(TCommand::PopupForwardQueue)->isEnabled());
    EXPECT_EQ(window->CurrentArteryWindow(true), diagram);

    // The selection is cleared in code, not by a click, and the panel and commands must still
    // follow once events run.
    diagram->SetSelectionState(SSNothing);
    ProcessEvents();
    EXPECT_EQ(window->statusPanels().panel(0)->text(), QString());
    EXPECT_FALSE(command(TCommand::PopupCycleLength)->isEnabled());
}

TEST_F(MainWindowCommands, CtrlLStepsTheCycleLengthOnlyWithThePopupClosed)
{
    openThreeArteries();
    selectSecond();
    ASSERT_EQ(second().AdjustedCycle, AcFull);
    std::vector<int> cycles;
    // Each press steps AdjustedCycle Full, Half, Double and back to Full, and each step is its own
    // undo entry.
    for (int i = 0; i < 3; ++i) {
        pressCtrl(Qt::Key_L);
        cycles.push_back(second().AdjustedCycle);
    }
    EXPECT_EQ(cycles, (std::vector<int> {AcHalf, AcDouble, AcFull}));
    EXPECT_EQ(window->undoList().size(), 3u);
    // Undo's caption names the last change.
    EXPECT_EQ(command(TCommand::EditUndo)->text(), QStringLiteral("&Undo Cycle Length Change"));

    window->diagramPopup().showAt(diagram, diagram->mapToGlobal(QPoint(20, 20)));
    ProcessEvents();
    ASSERT_TRUE(window->diagramPopup().isOpen());
    // While the popup is open its command is disabled. QAction::trigger on a disabled action does
    // nothing, so the cycle stays Full.
    EXPECT_FALSE(command(TCommand::PopupCycleLength)->isEnabled());
    command(TCommand::PopupCycleLength)->trigger();
    EXPECT_EQ(second().AdjustedCycle, AcFull);
    window->diagramPopup().menu()->close();
    ProcessEvents();
    EXPECT_FALSE(window->diagramPopup().isOpen());
    // Closing the popup enables the command again.
    EXPECT_TRUE(command(TCommand::PopupCycleLength)->isEnabled());
}

TEST_F(MainWindowCommands, CtrlOStepsTheReferenceInTheDiagramAndOpensElsewhere)
{
    openThreeArteries();
    selectSecond();
    const std::uint8_t before = second().OffsetReference;
    const std::size_t opened = dialogs.OpenRequests.size();
    // With the diagram focused, Ctrl+O steps the offset reference and asks the dialogs for
    // nothing.
    pressCtrl(Qt::Key_O);
    EXPECT_EQ(second().OffsetReference, NextOffsetReference(before));
    EXPECT_EQ(dialogs.OpenRequests.size(), opened);

    // With focus in the scale box, the same key opens a file: one more open request, and the
    // reference stays where the first press left it.
    window->viewCommands().ScaleBox->setFocus();
    ProcessEvents();
    pressCtrl(Qt::Key_O);
    EXPECT_EQ(dialogs.OpenRequests.size(), opened + 1);
    EXPECT_EQ(second().OffsetReference, NextOffsetReference(before));
}

TEST_F(MainWindowCommands, CtrlFStepsTheVisibleBandOrQueue)
{
    openThreeArteries();
    selectSecond();
    const std::uint8_t band = second().Bands[0][0].BandAction;
    // Ctrl+F asks a question, answered No here; the question's text names the through band action.
    prompter.Answers = {TAnswer::No};
    pressCtrl(Qt::Key_F);
    EXPECT_EQ(second().Bands[0][0].BandAction, NextBandAction(band, false));
    ASSERT_FALSE(prompter.Asked.empty());
    EXPECT_NE(prompter.Asked.back().Text.find("through band action"), std::string::npos);

    // Ctrl+T toggles to platoon-progression. The intersection is then clicked again in the new
    // layout.
    pressCtrl(Qt::Key_T); // to platoon-progression
    EXPECT_EQ(diagram->artery().DiagramParms.DiagramType, DtPlatoonProgression);
    selectSecond();
    const std::uint8_t queue = second().Approaches[0].ShowQueue;
    prompter.Answers = {TAnswer::No};
    pressCtrl(Qt::Key_F);
    EXPECT_EQ(second().Approaches[0].ShowQueue, NextQueueLaneGroup(queue));
    // The band keeps its one step, so in platoon-progression Ctrl+F stepped only the queue.
    EXPECT_EQ(second().Bands[0][0].BandAction, NextBandAction(band, false));
}

TEST_F(MainWindowCommands, ThePopupSetsWhatIsChosenAndChecksTheCurrentValues)
{
    openThreeArteries();
    selectSecond();
    // A 90 sec cycle gives the captions 90, 45 and 180 sec for Full, Half and Double.
    window->document().Parameters.CycleLength = 90.0f;
    window->diagramPopup().showAt(diagram, diagram->mapToGlobal(QPoint(20, 20)));
    ProcessEvents();
    QMenu *popup = window->diagramPopup().menu();
    ASSERT_NE(popup, nullptr);
    QMenu *cycle = submenu(popup, QStringLiteral("&Cycle Length"));
    EXPECT_EQ(texts(cycle),
              (QStringList {"&Full (90 sec)", "&Half (45 sec)", "&Double (180 sec)"}));
    // The checked items match the current values: AdjustedCycle is Full and the diagram type is
    // the first entry.
    EXPECT_TRUE(cycle->actions().at(0)->isChecked());
    EXPECT_TRUE(submenu(popup, QStringLiteral("&Type of Diagram"))->actions().at(0)->isChecked());
    EXPECT_EQ(texts(submenu(popup, QStringLiteral("&Offset Reference"))).size(), 9);
    // In time-space the band submenu is shown and the flow submenu hidden.
    EXPECT_TRUE(submenu(popup, QStringLiteral("&East-bound Band"))->menuAction()->isVisible());
    EXPECT_FALSE(submenu(popup, QStringLiteral("East-bound Flow"))->menuAction()->isVisible());
    EXPECT_TRUE(popup->actions().contains(command(TCommand::CreateAnnotationAction)));
    EXPECT_TRUE(popup->actions().contains(command(TCommand::PopupCrossingArtery)));

    // Index 2 is Double. The effect is checked after the popup closes and events run: one undo
    // entry and a modified document.
    cycle->actions().at(2)->trigger();
    popup->close();
    ProcessEvents();
    EXPECT_EQ(second().AdjustedCycle, AcDouble);
    EXPECT_EQ(window->undoList().size(), 1u);
    EXPECT_TRUE(window->document().Modified);

    window->diagramPopup().showAt(diagram, diagram->mapToGlobal(QPoint(20, 20)));
    ProcessEvents();
    popup = window->diagramPopup().menu();
    submenu(popup, QStringLiteral("&Type of Diagram"))->actions().at(1)->trigger();
    popup->close();
    ProcessEvents();
    EXPECT_EQ(diagram->artery().DiagramParms.DiagramType, DtPlatoonProgression);
    // Undo brings back time-space, so the popup's type change went through the undo list.
    window->undoList().UndoLast();
    EXPECT_EQ(diagram->artery().DiagramParms.DiagramType, DtTimeSpace);
}

TEST_F(MainWindowCommands, CrossingArteryBringsUpTheArteriesSharingTheIntersection)
{
    // Links intersection 2 of arteries 3 and 2 to intersection 2 of artery 1 in the file, so all
    // three arteries share it.
    openThreeArteries([](TNetwork &network) {
        TScriptedPrompter quiet;
        for (int artery : {3, 2})
            ASSERT_TRUE(LinkIntersections(
                network, TPreferences {}, quiet, ArteryByNumber(network, 1), &At(network, 1, 2),
                ArteryByNumber(network, artery), &At(network, artery, 2), LinkEverything));
    });
    // The other two windows are minimized; the command must bring both back up.
    children().at(1)->showMinimized();
    children().at(2)->showMinimized();
    window->mdiArea()->setActiveSubWindow(children().at(0));
    selectSecond();
    ASSERT_TRUE(command(TCommand::PopupCrossingArtery)->isEnabled());
    command(TCommand::PopupCrossingArtery)->trigger();
    ProcessEvents();
    EXPECT_FALSE(children().at(1)->isMinimized());
    EXPECT_FALSE(children().at(2)->isMinimized());
    // Artery 2 runs north, across the east-bound artery 1: its copy of the
    // intersection is selected there.
    EXPECT_EQ(window->activeDiagram(), form(1));
    EXPECT_EQ(form(1)->artery().SelectionState, SSIntersection);
    EXPECT_EQ(form(1)->selectedIntersection(), &At(window->document(), 2, 2));
}

TEST_F(MainWindowCommands, SwitchingWindowsFollowsTheirSelectionAndZoom)
{
    openThreeArteries();
    selectSecond();
    // form(1) is the second window. Its zoom is set while it is inactive, so switching to it must
    // carry 200% into the scale box.
    form(1)->ApplyZoomIndex(ZoomIndexFor(200, false));
    window->mdiArea()->setActiveSubWindow(children().at(1));
    ProcessEvents();
    EXPECT_EQ(window->activeDiagram(), form(1));
    EXPECT_EQ(window->viewCommands().ScaleBox->currentText(), QStringLiteral("200%"));
    // The new window has nothing selected, so the intersection commands and panel 0 clear.
    EXPECT_FALSE(command(TCommand::EditCopyIntersection)->isEnabled());
    EXPECT_EQ(window->statusPanels().panel(0)->text(), QString());
    EXPECT_EQ(window->CurrentArteryWindow(true), form(1));
}

TEST_F(MainWindowCommands, WindowsTileCascadeMinimiseAndList)
{
    openThreeArteries();
    const QRect area = window->mdiArea()->viewport()->rect();
    command(TCommand::WindowTileHorizontal)->trigger();
    ProcessEvents();
    // TileRects gives the layout for three windows. Horizontal tiles span the full width; vertical
    // tiles end at the area's right edge.
    std::vector<QRect> expected = TileRects(area, 3, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(children().at(i)->geometry(), expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(expected[0].width(), area.width());

    command(TCommand::WindowTileVertical)->trigger();
    ProcessEvents();
    expected = TileRects(area, 3, false);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(children().at(i)->geometry(), expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(expected[2].right(), area.right());

    // Minimized windows are arranged along the bottom edge, left to right in window order.
    command(TCommand::WindowMinimizeAll)->trigger();
    command(TCommand::WindowArrangeAll)->trigger();
    ProcessEvents();
    for (QMdiSubWindow *child : children()) {
        EXPECT_TRUE(child->isMinimized());
        EXPECT_EQ(child->geometry().bottom(), area.bottom());
    }
    EXPECT_LT(children().at(0)->x(), children().at(1)->x());

    QMenu *list = menu(QStringLiteral("&Window"));
    // The Window menu fills its list on aboutToShow. Its last three items are the windows,
    // numbered from &1.
    emit list->aboutToShow();
    const QStringList items = texts(list);
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items.mid(items.size() - 3).at(0),
              QStringLiteral("&1 ") + children().at(0)->windowTitle());
}

TEST_F(MainWindowCommands, TheBarsAndHintsFollowTheViewCommands)
{
    show();
    ASSERT_TRUE(window->toolBar()->isVisible());
    // Hiding the toolbar unchecks its command and clears ShowToolbar in the preferences.
    command(TCommand::ViewToolbar)->trigger();
    EXPECT_FALSE(window->toolBar()->isVisible());
    EXPECT_FALSE(command(TCommand::ViewToolbar)->isChecked());
    EXPECT_FALSE(window->preferences().Desktop.ShowToolbar);
    command(TCommand::ViewStatusBar)->trigger();
    EXPECT_FALSE(window->statusBar()->isVisible());
    command(TCommand::ViewStatusBar)->trigger();
    EXPECT_TRUE(window->statusBar()->isVisible());

    QStatusTipEvent tip(QStringLiteral("Open a diagram file"));
    QApplication::sendEvent(window.get(), &tip);
    EXPECT_EQ(statusText(), QStringLiteral("Open a diagram file"));
    // With hints off, a new status tip leaves the earlier text in place.
    command(TCommand::ViewHints)->trigger();
    EXPECT_FALSE(command(TCommand::ViewHints)->isChecked());
    QStatusTipEvent other(QStringLiteral("Save the diagram file"));
    QApplication::sendEvent(window.get(), &other);
    EXPECT_EQ(statusText(), QStringLiteral("Open a diagram file"));

    // The preferences are kept for the next start.
    auto next = makeWindow();
    // makeWindow builds a second window, and it reads back the changed toolbar and hint settings.
    EXPECT_FALSE(next->preferences().Desktop.ShowToolbar);
    EXPECT_FALSE(next->preferences().Desktop.ShowHints);
}

// Width grows with the text plus a 6-pixel frame, never below the base and never past twice the
// base plus the frame: 100 gives 300, 400 gives 406, 2000 gives 606.
TEST(StatusPanels, PanelOneGrowsForLongTextsUpToTwiceItsWidthAndTheFrame)
{
    EXPECT_EQ(StatusPanelWidth(100, 300, 6), 300);
    EXPECT_EQ(StatusPanelWidth(400, 300, 6), 406);
    EXPECT_EQ(StatusPanelWidth(2000, 300, 6), 606);
}

// Index 0 and indexes outside 0..ZoomCount-1 give 0; index 1 gives 20 and the last index gives
// 500.
TEST(ZoomBox, ItemsGiveTheirLeadingDigits)
{
    EXPECT_EQ(ZoomFromIndex(0), 0);
    EXPECT_EQ(ZoomFromIndex(1), 20);
    EXPECT_EQ(ZoomFromIndex(ZoomIndexFor(125, false)), 125);
    EXPECT_EQ(ZoomFromIndex(ZoomCount - 1), 500);
    EXPECT_EQ(ZoomFromIndex(ZoomCount), 0);
    EXPECT_EQ(ZoomFromIndex(-1), 0);
}

} // namespace
} // namespace korva::test
