// Selecting and changing an offset in a diagram window with the mouse and
// the arrow keys, and the status text under the pointer.

#include "MainWindowTestUtil.h"
#include "ModalDialogs.h"
#include "app/DiagramSurface.h"
#include "app/DiagramWindows.h"
#include "app/EditDgm.h"
#include "app/EditIntn.h"
#include "edit/DiagramRescale.h"
#include "edit/LinkIntersections.h"
#include "edit/UndoList.h"
#include "edit/UndoTestDocument.h"
#include "views/DiagramPainter.h"
#include "views/DiagramStyle.h"
#include "views/OffsetRedraw.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>

namespace korva::test {
namespace {

// Opens the three-artery document built in SetUp, keeps the window of artery 1 at 100 percent, and
// drives it with events sent straight to its surface, so each handler has run by the time a helper
// returns. The helpers turn pixel moves into expected offset percentages and compare what a window
// shows with a fresh paint.
class DiagramDrag : public MainWindowTest
{
protected:
    // Three arteries; 1.2 is linked to 2.3 (offsets only).
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The network is built in memory, streamed to a file and opened, so the tests work on the
        // window's own document; x() and copy() read that document, not this local one.
        TNetwork network;
        FillUndoNetwork(network);
        SpreadIntersections(*ArteryByNumber(network, 1));
        TScriptedPrompter quiet;
        // The quiet prompter answers any question the linking asks, and ASSERT_TRUE stops here if
        // the link is not made, since the drag tests count on 1.2 and 2.3 moving together.
        ASSERT_TRUE(LinkIntersections(network, TPreferences {}, quiet, ArteryByNumber(network, 1),
                                      &At(network, 1, 2), ArteryByNumber(network, 2),
                                      &At(network, 2, 3), LinkOffsetsOnly));
        writeFile(QStringLiteral("Linked.Dgm"), StreamBytes(network, 13));
        show();
        open(path(QStringLiteral("Linked.Dgm")));
        // One child window per artery.
        ASSERT_EQ(children().size(), 3);
        diagram = window->diagramWindows().formOf(ArteryByNumber(window->document(), 1));
        ASSERT_NE(diagram, nullptr);
        // A fixed zoom keeps SecondsPerPixel the same through a test, so percentOf matches what a
        // move of so many pixels does.
        diagram->ApplyZoomIndex(ZoomIndexFor(100, false));
        diagram->surface()->grab(); // paints, so the geometry is known
        // These checks pin what the tests assume: four intersections on artery 1, a non-zero time
        // per pixel, and more than 50 pixels between 1.2 and 1.3, so a point 20 pixels beside one
        // intersection does not land on the other.
        ASSERT_EQ(geometry().IntersectionX.size(), 4u);
        ASSERT_GT(geometry().SecondsPerPixel, 0.0);
        ASSERT_GT(geometry().IntersectionX[2] - geometry().IntersectionX[1], 50);
    }

    // A reference into the surface's geometry, which a paint refreshes; after a rescale the tests
    // grab() again before reading it.
    const TDiagramGeometry &geometry() const { return diagram->surface()->geometry(); }
    // Both look the link up in the open document on each call, so they see what a drag or an undo
    // left there.
    IntersectionLink &x() const { return At(window->document(), 1, 2); }
    IntersectionLink &copy() const { return At(window->document(), 2, 3); }
    // Where intersection 1.2 is, halfway up the plot.
    QPoint onSecond() const { return {geometry().IntersectionX[1], geometry().Plot.center().y()}; }
    // The offset change of a number of pixels upwards, in percent of x's
    // cycle, as offsets wrap: within -50..50.
    double percentOf(int pixels) const
    {
        // Pixels times SecondsPerPixel gives seconds, and times 100 over the effective cycle a
        // percentage: 12 pixels at 0.5 seconds a pixel on an 80-second cycle is 6 seconds, 7.5
        // percent.
        return Wrapped(pixels * geometry().SecondsPerPixel * 100.0
                       / EffectiveCycle(window->document(), x()));
    }
    // std::remainder subtracts the nearest multiple of 100, so 97 gives -3 and -60 gives 40; a
    // change that crosses the cycle's end then compares with a small move.
    static double Wrapped(double percent) { return std::remainder(percent, 100.0); }

    // Qt wants the button that changed on a press or release and none on a move; buttons is the
    // state held during the event. The position is mapped to global as well, as a real event
    // carries both.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, diagram->surface()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(diagram->surface(), &event);
    }
    // A press and a release at one point with no move between, so it selects without dragging.
    void click(QPoint at)
    {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    // Sends both the press and the release; with autoRepeat set both are marked as repeats, the
    // form a held key takes.
    void releaseKey(Qt::Key key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(diagram->surface(), &press);
        QApplication::sendEvent(diagram->surface(), &release);
    }

    // What the window shows of a diagram, and the same painted afresh.
    static QImage Shown(TDiagramForm *form)
    {
        TDiagramSurface *surface = form->surface();
        return surface->grab(surface->visibleRegion().boundingRect())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The same visible rectangle painted from scratch: the fill is the background DrawDiagram
    // paints over, and the translation makes image point (0,0) the visible rectangle's top-left,
    // as in Shown. It paints at the form's own ScalingFactor.
    QImage freshPaint(TDiagramForm *form) const
    {
        TDiagramSurface *surface = form->surface();
        const QRect visible = surface->visibleRegion().boundingRect();
        QImage image(visible.size(), QImage::Format_RGB32);
        image.fill(DiagramColor(window->preferences().Colors, ColorBackground));
        QPainter painter(&image);
        painter.translate(-visible.topLeft());
        DrawDiagram(painter, surface->paintTarget(form->artery().ScalingFactor), form->artery(),
                    window->document(), window->preferences());
        return image;
    }
    // The window scrolled to show the point.
    static void ShowPoint(TDiagramForm *form, QPoint at)
    {
        form->findChild<QScrollArea *>(QStringLiteral("ScrollBox"))
            ->ensureVisible(at.x(), at.y(), 60, 60);
        ProcessEvents();
    }
    // Unlike mouse(), the same button is both the one that changed and the one held, modifiers can
    // be given, and type lets it send a double click.
    void press(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
               QEvent::Type type = QEvent::MouseButtonPress)
    {
        QMouseEvent event(type, at, diagram->surface()->mapToGlobal(at), button, button, modifiers);
        QApplication::sendEvent(diagram->surface(), &event);
    }

    // Set in SetUp from the main window's forms; the main window owns it.
    TDiagramForm *diagram = nullptr;
};

TEST_F(DiagramDrag, ClickingSelectsAndClickingTheSelectedOneAddsNoEntry)
{
    // A click exactly HitTolerance pixels right of 1.2 still selects it, so the tolerance bound is
    // inclusive; a second click on the selected intersection keeps it selected and records
    // nothing.
    click(onSecond() + QPoint(HitTolerance(geometry()), 0));
    EXPECT_EQ(diagram->artery().SelectionState, SSIntersection);
    EXPECT_EQ(diagram->selectedIntersection(), &x());
    click(onSecond());
    EXPECT_EQ(diagram->artery().SelectionState, SSIntersection);
    EXPECT_TRUE(window->undoList().empty());
    EXPECT_FALSE(window->document().Modified);

    // One pixel above the plot selects the diagram as a whole.
    click({onSecond().x(), geometry().Plot.top() - 1});
    EXPECT_EQ(diagram->artery().SelectionState, SSDiagram);
    // One pixel past the tolerance hits nothing; the hit kind is printed should the check fail.
    const QPoint beside = onSecond() + QPoint(HitTolerance(geometry()) + 1, 0);
    click(beside);
    EXPECT_EQ(diagram->artery().SelectionState, SSNothing)
        << static_cast<int>(DiagramHitAt(geometry(), beside).Kind);
    EXPECT_EQ(diagram->selectedIntersection(), nullptr);
}

TEST_F(DiagramDrag, ADragMovesTheOffsetAndItsLinkedCopyAsOneEntry)
{
    const float before = x().Offset;
    const float copyBefore = copy().Offset;
    // The first click selects 1.2; the press that follows on the selected intersection starts the
    // drag, and nothing is recorded until it moves.
    click(onSecond());
    mouse(QEvent::MouseButtonPress, onSecond(), Qt::LeftButton);
    EXPECT_TRUE(window->undoList().empty());
    // Upward moves, towards smaller y, raise the offset, hence percentOf(12) for a 12-pixel rise;
    // the two moves make one entry for the whole drag.
    mouse(QEvent::MouseMove, onSecond() - QPoint(0, 7), Qt::LeftButton);
    mouse(QEvent::MouseMove, onSecond() - QPoint(0, 12), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, onSecond() - QPoint(0, 12), Qt::NoButton);

    EXPECT_NEAR(Wrapped(x().Offset - before), percentOf(12), 1e-3);
    // The linked copy moves by the same wrapped amount as x, and one UndoLast restores both.
    EXPECT_NEAR(Wrapped(copy().Offset - copyBefore), Wrapped(x().Offset - before), 1e-3);
    EXPECT_TRUE(window->document().Modified);
    ASSERT_EQ(window->undoList().size(), 1u);
    EXPECT_EQ(window->undoList().newest()->Caption(), "Offset Shift");
    EXPECT_EQ(diagram->artery().SelectionState, SSIntersection);

    window->undoList().UndoLast();
    EXPECT_NEAR(x().Offset, before, 1e-4);
    EXPECT_NEAR(copy().Offset, copyBefore, 1e-4);
}

TEST_F(DiagramDrag, LeavingTheWindowEndsADragWhereItGotTo)
{
    // The form's sub-window is made active first, so activating the others below is a real change
    // of window.
    auto *own = qobject_cast<QMdiSubWindow *>(diagram->parentWidget());
    window->mdiArea()->setActiveSubWindow(own);
    const float before = x().Offset;
    click(onSecond());
    mouse(QEvent::MouseButtonPress, onSecond(), Qt::LeftButton);
    mouse(QEvent::MouseMove, onSecond() + QPoint(0, 5), Qt::LeftButton);
    // Activating every other child in turn takes the activation from the dragging window in the
    // middle of the drag.
    for (QMdiSubWindow *child : children())
        if (child != own)
            window->mdiArea()->setActiveSubWindow(child);
    // The drag ends where it got to: selection cleared, the 5-pixel drop (a lower offset, so
    // percentOf(-5)) kept, and recorded as one entry.
    EXPECT_EQ(diagram->artery().SelectionState, SSNothing);
    EXPECT_NEAR(Wrapped(x().Offset - before), percentOf(-5), 1e-3);
    ASSERT_EQ(window->undoList().size(), 1u);

    // The button coming up later moves nothing.
    mouse(QEvent::MouseButtonRelease, onSecond() + QPoint(0, 30), Qt::NoButton);
    EXPECT_NEAR(Wrapped(x().Offset - before), percentOf(-5), 1e-3);
    window->undoList().UndoLast();
    EXPECT_NEAR(x().Offset, before, 1e-4);
}

TEST_F(DiagramDrag, UpAndDownStepByFourPixelsAltOneCtrlSixteen)
{
    click(onSecond());
    // Each case is one key with its modifiers and the pixels of offset it should move; up raises
    // the offset and down lowers it.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int pixels;
    } cases[] = {
        {Qt::Key_Up, Qt::NoModifier, 4},          {Qt::Key_Down, Qt::NoModifier, -4},
        {Qt::Key_Up, Qt::AltModifier, 1},         {Qt::Key_Up, Qt::ControlModifier, 16},
        {Qt::Key_Down, Qt::ControlModifier, -16},
    };
    std::size_t entries = 0;
    // Every step is its own undo entry, so the count grows by one per case, and the linked copy
    // follows each step.
    for (const auto &c : cases) {
        const float before = x().Offset;
        const float copyBefore = copy().Offset;
        releaseKey(c.key, c.modifiers);
        EXPECT_NEAR(Wrapped(x().Offset - before), percentOf(c.pixels), 1e-3) << c.pixels;
        EXPECT_NEAR(Wrapped(copy().Offset - copyBefore), Wrapped(x().Offset - before), 1e-3)
            << c.pixels;
        EXPECT_EQ(window->undoList().size(), ++entries);
    }
    // An auto-repeated press and release moves nothing and records nothing; the offset is compared
    // exactly since it must not change at all.
    const float held = x().Offset;
    releaseKey(Qt::Key_Up, Qt::NoModifier, true);
    EXPECT_EQ(x().Offset, held);
    EXPECT_EQ(window->undoList().size(), entries);
    EXPECT_EQ(diagram->artery().SelectionState, SSIntersection);
}

TEST_F(DiagramDrag, ARubberBandRightwardsSpreadsItsIntersectionsOverTheWidth)
{
    // The band runs rightwards from 20 pixels left of 1.2 to 20 pixels right of 1.3, at mid
    // height.
    const int y = geometry().Plot.center().y();
    const QPoint from(geometry().IntersectionX[1] - 20, y);
    const QPoint to(geometry().IntersectionX[2] + 20, y);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    // The rescale is one entry captioned Zoom Scale; no question is asked here, unlike with
    // AutoHScale false below.
    ASSERT_EQ(window->undoList().size(), 1u);
    EXPECT_EQ(window->undoList().newest()->Caption(), "Zoom Scale");
    // Grabbing repaints, so geometry() holds the rescaled positions.
    diagram->surface()->grab();
    const TDiagramGeometry &g = geometry();
    // left is the gap from the page's left edge to 1.2, right the gap from 1.3 to the page's right
    // edge; equal gaps within 2 pixels mean the two were spread across the width.
    const int left = g.IntersectionX[1] - g.Page.left();
    const int right = g.Page.left() + g.Page.width() - g.IntersectionX[2];
    EXPECT_GT(left, 0);
    EXPECT_NEAR(left, right, 2);
    EXPECT_TRUE(prompter.Asked.empty());
}

TEST_F(DiagramDrag, ARubberBandLeftwardsFitsTheWholeArtery)
{
    // Dragged right to left over the same two intersections, the band fits the whole artery
    // instead: after the repaint the first and fourth intersections sit equally far from the page
    // edges, again as one undo entry.
    const int y = geometry().Plot.center().y();
    mouse(QEvent::MouseButtonPress, {geometry().IntersectionX[2] + 20, y}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {geometry().IntersectionX[1] - 20, y}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {geometry().IntersectionX[1] - 20, y}, Qt::NoButton);
    diagram->surface()->grab();
    const TDiagramGeometry &g = geometry();
    EXPECT_NEAR(g.IntersectionX[0] - g.Page.left(),
                g.Page.left() + g.Page.width() - g.IntersectionX[3], 2);
    EXPECT_EQ(window->undoList().size(), 1u);
}

TEST_F(DiagramDrag, ALockedScaleIsKeptWhenTheAnswerIsNo)
{
    // With the scale locked the band asks first; the prompter's queued No is the answer given.
    diagram->artery().DiagramParms.AutoHScale = false;
    const float scale = diagram->artery().DiagramParms.HScale;
    prompter.Answers = {TAnswer::No};
    const int y = geometry().Plot.center().y();
    mouse(QEvent::MouseButtonPress, {geometry().IntersectionX[1] - 20, y}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {geometry().IntersectionX[2] + 20, y}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {geometry().IntersectionX[2] + 20, y}, Qt::NoButton);
    // Exactly one question, the locked-scale one, and on No the scale stays and no entry is made.
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, LockedHScaleQuestion);
    EXPECT_EQ(diagram->artery().DiagramParms.HScale, scale);
    EXPECT_TRUE(window->undoList().empty());
}

// The cases show the hint's layout: unit 0 gives the percentage padded with underscores to three
// places before the point; unit 1 gives seconds, that percentage of the own cycle, padded to as
// many places as the network cycle has digits (80 gives two, 120 three, 9 one). For example 5
// percent of 80 seconds is 4, shown as __4.00 with two decimals and a 120-second network cycle.
TEST(OffsetHintText, DigitsBeforeThePointFillTheirPlaces)
{
    const struct
    {
        double percent, ownCycle, networkCycle;
        std::uint8_t unit, decimals;
        const char *text;
    } cases[] = {
        {5.0, 80.0, 80.0, 0, 0, "__5 percent"},
        {45.5, 80.0, 80.0, 0, 1, "_45.5 percent"},
        {100.0, 80.0, 80.0, 0, 0, "100 percent"},
        {50.0, 80.0, 80.0, 1, 0, "40 seconds"},
        {5.0, 80.0, 80.0, 1, 0, "_4 seconds"},
        {5.0, 80.0, 120.0, 1, 2, "__4.00 seconds"},
        {50.0, 9.0, 9.0, 1, 1, "4.5 seconds"},
        {5.0, 80.0, 80.0, 7, 0, "__5 percent"}, // a damaged unit reads as percent
    };
    for (const auto &c : cases) {
        TUnitsOfMeasure units;
        units.OffsetUnit = c.unit;
        units.OffsetDecimals = c.decimals;
        // The expected text is streamed so a failure names its case.
        EXPECT_EQ(OffsetHintText(c.percent, c.ownCycle, c.networkCycle, units), c.text) << c.text;
    }
}

TEST_F(DiagramDrag, TheStatusBarShowsDistanceAndTimeOverThePlotOnly)
{
    // Plot.top() + Plot.height() is the first row below the plot, so bottom - 1 is the plot's last
    // row.
    const TDiagramGeometry &g = geometry();
    const int bottom = g.Plot.top() + g.Plot.height();
    // At the first intersection's x, on the plot's last row, the text reads 0 feet and the time of
    // one pixel, 1 / PixelsPerSecond seconds; on the first row below the plot it is empty.
    mouse(QEvent::MouseMove, {g.IntersectionX[0], bottom - 1}, Qt::NoButton);
    EXPECT_EQ(statusText(),
              QString::asprintf("0 feet,   %.1f seconds", 1.0 / g.PixelsPerSecond));
    mouse(QEvent::MouseMove, {g.IntersectionX[0], bottom}, Qt::NoButton);
    EXPECT_EQ(statusText(), QString());
}

TEST_F(DiagramDrag, DragStepsRedrawTheLinkedWindowAndTheEndLeavesAFreshPaint)
{
    // The window of artery 2 holds copy(), its third intersection, linked to 1.2.
    TDiagramForm *linked = window->diagramWindows().formOf(ArteryByNumber(window->document(), 2));
    ASSERT_NE(linked, nullptr);
    // Tiling shows both windows, and each is scrolled so its intersection is in view before the
    // first snapshot.
    window->mdiArea()->tileSubWindows();
    linked->ApplyZoomIndex(ZoomIndexFor(100, false));
    linked->surface()->grab();
    ShowPoint(linked,
              {linked->surface()->geometry().IntersectionX[2],
               linked->surface()->geometry().Plot.center().y()});
    ShowPoint(diagram, onSecond());
    const QImage linkedBefore = Shown(linked);
    click(onSecond());
    // Click to select, then press and drag up 9 and then 20 pixels in all.
    mouse(QEvent::MouseButtonPress, onSecond(), Qt::LeftButton);
    mouse(QEvent::MouseMove, onSecond() - QPoint(0, 9), Qt::LeftButton);
    Shown(linked); // the first step paints the window for the drag
    mouse(QEvent::MouseMove, onSecond() - QPoint(0, 20), Qt::LeftButton);

    // Mid-drag the copy's bars stand where a fresh paint puts them.
    const TDiagramGeometry &g = linked->surface()->geometry();
    // The strip where intersection 2's timing bars are drawn, moved from surface into image
    // coordinates by the visible rectangle's top-left.
    const QRect strip = TimingBarStrip(g, 2).translated(
        -linked->surface()->visibleRegion().boundingRect().topLeft());
    const QImage during = Shown(linked);
    const QImage fresh = freshPaint(linked);
    int moved = 0;
    // Each strip pixel must match the fresh paint, and ASSERT stops at the first mismatch so one
    // wrong strip does not flood the log; moved counts pixels that differ from before the drag,
    // showing the bars did move.
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
            if (during.rect().contains(x, y)) {
                ASSERT_EQ(during.pixel(x, y), fresh.pixel(x, y)) << x << "," << y;
                moved += during.pixel(x, y) != linkedBefore.pixel(x, y);
            }
    EXPECT_GT(moved, 0);

    // After release the linked window matches a fresh paint; the dragged window is compared only
    // once deselected, since its selection is shown highlighted.
    mouse(QEvent::MouseButtonRelease, onSecond() - QPoint(0, 20), Qt::NoButton);
    EXPECT_EQ(Shown(linked), freshPaint(linked));
    diagram->SetSelectionState(SSNothing);
    EXPECT_EQ(Shown(diagram), freshPaint(diagram));
}

TEST_F(DiagramDrag, TheSelectedIntersectionIsHighlightedInvertedUntilDeselected)
{
    // Tiled and scrolled so 1.2 is on screen when grabbed.
    window->mdiArea()->tileSubWindows();
    ShowPoint(diagram, onSecond());
    click(onSecond());
    const QImage selected = Shown(diagram);
    const QImage plain = freshPaint(diagram);
    const TDiagramGeometry &g = geometry();
    const QPoint origin = diagram->surface()->visibleRegion().boundingRect().topLeft();
    // left is the column at the hit band's left edge, HitHalfWidth left of 1.2, and y the plot's
    // middle row, both in image coordinates.
    const int left = g.IntersectionX[1] - g.HitHalfWidth - origin.x();
    const int y = g.Plot.center().y() - origin.y();
    // That one column is the plain colour with each channel XORed by 0xC0, masked to RGB, while
    // the columns either side are untouched; after deselecting, the whole window equals the plain
    // paint again.
    EXPECT_EQ(selected.pixel(left, y) & 0xFFFFFF, (plain.pixel(left, y) ^ 0xC0C0C0) & 0xFFFFFF);
    EXPECT_EQ(selected.pixel(left + 1, y), plain.pixel(left + 1, y));
    EXPECT_EQ(selected.pixel(left - 1, y), plain.pixel(left - 1, y));
    diagram->SetSelectionState(SSNothing);
    EXPECT_EQ(Shown(diagram), plain);
}

TEST_F(DiagramDrag, TheRightButtonAsksForThePopupOrATripLogPoint)
{
    // The spies record each emission's arguments: the popup gets the global point, the trip-log
    // request the surface point and the modifiers.
    QSignalSpy popup(diagram, &TDiagramForm::popupRequested);
    QSignalSpy tripLog(diagram, &TDiagramForm::tripLogPointRequested);
    const QPoint at = onSecond() + QPoint(30, 0);
    press(at, Qt::RightButton, Qt::NoModifier);
    ASSERT_EQ(popup.size(), 1);
    EXPECT_EQ(popup[0][0].toPoint(), diagram->surface()->mapToGlobal(at));
    // Alt or Ctrl with the right button asks for a trip-log point instead of the popup; after
    // both, the popup count is still one and the trip-log count two.
    for (Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        press(at, Qt::RightButton, keys);
        ASSERT_FALSE(tripLog.isEmpty());
        EXPECT_EQ(tripLog.last()[0].toPoint(), at);
        EXPECT_EQ(tripLog.last()[1].value<Qt::KeyboardModifiers>(), keys);
    }
    EXPECT_EQ(popup.size(), 1);
    EXPECT_EQ(tripLog.size(), 2);
}

TEST_F(DiagramDrag, DoubleClicksOpenTheDiagramOrIntersectionEditor)
{
    QSignalSpy editDiagram(diagram, &TDiagramForm::editDiagramRequested);
    QSignalSpy editIntersection(diagram, &TDiagramForm::editIntersectionRequested);
    IntersectionLink *toEdit = nullptr;
    // Reads the intersection to edit while the request is being emitted.
    QObject::connect(diagram, &TDiagramForm::editIntersectionRequested, diagram,
                     [&] { toEdit = diagram->intersectionToEdit(); });
    const QPoint above(onSecond().x(), geometry().Plot.top() - 1);
    // A double click is a click followed by a double-click press, the order in which Qt delivers
    // them.
    const auto doubleClick = [&](QPoint at) {
        click(at);
        press(at, Qt::LeftButton, Qt::NoModifier, QEvent::MouseButtonDblClick);
    };
    // While clicks are ignored, the double click above the plot neither requests the diagram
    // editor nor selects; the static setting is turned off again at once so it does not affect
    // what follows.
    TDiagramForm::setClicksIgnored(true);
    doubleClick(above);
    TDiagramForm::setClicksIgnored(false);
    EXPECT_TRUE(editDiagram.isEmpty());
    EXPECT_EQ(diagram->artery().SelectionState, SSNothing);

    // Beside the intersections the artery's dialog opens.
    WithModalDialog<TArterialDiagramDlg>([&] { doubleClick(above); },
                                         [](TArterialDiagramDlg &dialog) { dialog.reject(); });
    EXPECT_EQ(editDiagram.size(), 1);
    // The intersection editor opens on the double-clicked intersection.
    const IntersectionLink *edited = nullptr;
    // A zero-time single shot runs inside the editor's modal event loop once it has opened: it
    // records the link the editor holds and rejects it. If the modal widget is not the
    // intersection editor, edited stays null and the check fails.
    QTimer::singleShot(0, [&] {
        if (auto *editor =
                qobject_cast<TEditIntersectionDlg *>(QApplication::activeModalWidget())) {
            edited = &editor->copy().stored();
            editor->reject();
        }
    });
    doubleClick(onSecond());
    EXPECT_EQ(edited, &x());
    EXPECT_EQ(editIntersection.size(), 1);
    EXPECT_EQ(toEdit, &x());
    // Both editors were rejected, so nothing is selected or recorded, and the diagram dialog was
    // requested only once.
    EXPECT_EQ(diagram->artery().SelectionState, SSNothing);
    EXPECT_TRUE(window->undoList().empty());
    EXPECT_EQ(editDiagram.size(), 1);
}

TEST_F(DiagramDrag, PageCommandsTurnALongArteryUndoably)
{
    // With the file's scale the artery fits one page, so these commands change nothing and record
    // nothing.
    diagram->FirstPage();
    diagram->NextPage();
    EXPECT_EQ(diagram->PageCount(), 1);
    EXPECT_TRUE(window->undoList().empty());

    diagram->artery().DiagramParms.HScale = 20.0f; // 750 ft on a 9 inch page of 37.5 in
    // Marked changed so the page count is worked out again at the new scale.
    diagram->artery().LayoutChanged = true;
    const int pages = diagram->PageCount();
    ASSERT_GE(pages, 3);
    // Each command that turns the page records an entry (Next, Last, Previous, First make four);
    // Next on the last page and Previous on the first stay put and record none, so undoing the
    // newest entry goes from page 0 back to pages - 2.
    diagram->NextPage();
    EXPECT_EQ(diagram->CurrentPage(), 1);
    diagram->LastPage();
    EXPECT_EQ(diagram->CurrentPage(), pages - 1);
    diagram->NextPage();
    EXPECT_EQ(diagram->CurrentPage(), pages - 1);
    diagram->PreviousPage();
    EXPECT_EQ(diagram->CurrentPage(), pages - 2);
    diagram->FirstPage();
    EXPECT_EQ(diagram->CurrentPage(), 0);
    diagram->PreviousPage();
    EXPECT_EQ(window->undoList().size(), 4u);
    window->undoList().UndoLast();
    EXPECT_EQ(diagram->CurrentPage(), pages - 2);
}

} // namespace
} // namespace korva::test
