// A trip log in a diagram window: Alt or Ctrl with the right button on one
// of its readings, the popup's "Fold Runs on &Cycle", and the log being
// recorded.

#include "MainWindowTestUtil.h"
#include "app/DiagramPopup.h"
#include "app/DiagramSurface.h"
#include "app/DiagramWindows.h"
#include "edit/UndoList.h"
#include "gps/SyntheticDrive.h"
#include "gps/TripLogRecorder.h"
#include "model/Defaults.h"
#include "views/DiagramPaint.h"
#include "views/TripLogLayer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QDeadlineTimer>
#include <QWindow>
#include <QPaintEvent>
#include <QPainter>

namespace korva::test {
namespace {

// Builds one artery of three intersections with measured positions and a trip log along them,
// opens it, and paints its window at 100 percent so readings can be located on screen. The layer
// state of trip logs lives outside the document and is cleared after each test.
class DiagramTripPoints : public MainWindowTest
{
protected:
    // Three intersections 600 ft apart with positions, and a drive east
    // through them at 30 mph.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        TNetwork network;
        ResetNetwork(network);
        const TPreferences prefs;
        TDiagramArterial &artery = NewArtery(network, prefs);
        AddNewIntersections(network, artery, 3, prefs);
        for (std::size_t i = 0; i < 3; ++i) {
            IntersectionLink &x = *artery.intersections()[i];
            // The first intersection keeps its default distance; each later one is 600 feet past
            // the one before.
            if (i > 0)
                x.Distance = 600;
            const TFeet at {600.0 * i, 0};
            // One measurement per intersection, at its position on the east-west line turned into
            // latitude and longitude.
            x.Measurements = {{"(no label)", LatitudeOf(at), LongitudeOf(at), 0.0}};
        }
        // The drive runs from 200 feet before the first intersection to 200 feet past the third,
        // which stands at 1200 feet.
        auto log = std::make_unique<TTripLog>(MakeLog(AlongLegs({{-200, 0}, {1400, 0}}, 44.0)));
        log->Header.Name = "Drive";
        network.TripLogs.append(std::move(log));
        writeFile(QStringLiteral("Drive.Dgm"), StreamBytes(network, 13));
        show();
        open(path(QStringLiteral("Drive.Dgm")));
        form = window->diagramWindows().forms().at(0);
        form->ApplyZoomIndex(ZoomIndexFor(100, false));
        form->surface()->grab();
    }
    // Pruning against an empty network drops what the shared layer state holds about this test's
    // arteries and logs, such as folding, so it does not reach the next test.
    void TearDown() override { TripLogLayerState().Prune(TNetwork {}); }

    TTripLog &log() const { return window->document().TripLogs.at(0); }

    // Where the window draws a reading of the log.
    QPoint drawn(int reading) const
    {
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter painter(&scratch);
        TDiagramPaint paint(painter, form->surface()->paintTarget(form->artery().ScalingFactor),
                            form->artery(), window->document(), window->preferences());
        for (const TTripLogTrace &trace : TripLogTraces(paint, TripLogLayerState()))
            for (std::size_t l = 0; l < trace.Lines.size(); ++l)
                for (std::size_t k = 0; k < trace.Readings[l].size(); ++k)
                    if (trace.Readings[l][k] == reading)
                        return trace.Lines[l][static_cast<qsizetype>(k)];
        throw std::runtime_error("reading not drawn");
    }

    void rightPress(QPoint at, Qt::KeyboardModifiers keys)
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, form->surface()->mapToGlobal(at),
                          Qt::RightButton, Qt::RightButton, keys);
        QApplication::sendEvent(form->surface(), &event);
        // Events are run after the press so any prompt, and any work it queued, is done before the
        // test checks.
        ProcessEvents();
    }

    TDiagramForm *form = nullptr;
};

TEST_F(DiagramTripPoints, AltAndTheRightButtonOnAReadingDeleteItOnYesAndUndoPutsItBack)
{
    const std::vector<TTripLogPoint> before = log().Points;
    ASSERT_GT(before.size(), 30u);
    // The question is built before the press, from the log as it stands, since deleting changes
    // it.
    const std::string question = DeletePointText(log(), 10, window->preferences().Units.SpeedUnit);
    // One pixel right of and above reading 10 is near enough to pick it.
    rightPress(drawn(10) + QPoint(1, -1), Qt::AltModifier);
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Text, question);
    EXPECT_EQ(prompter.Asked[0].Buttons, unsigned(BtnYes | BtnNo | BtnHelp));
    // With no answer queued the point is deleted: the log loses one point, old point 11 moves into
    // place 10, and one undo restores every point.
    ASSERT_EQ(log().Points.size(), before.size() - 1);
    EXPECT_EQ(log().Points[10], before[11]);
    EXPECT_TRUE(window->document().Modified);

    window->undoList().UndoLast();
    EXPECT_EQ(log().Points, before);
}

TEST_F(DiagramTripPoints, OtherKeysAFarClickOrNoDeleteNothing)
{
    const std::vector<TTripLogPoint> before = log().Points;
    const QPoint on = drawn(10);
    struct TCase
    {
        const char *What;
        QPoint At;
        Qt::KeyboardModifiers Keys;
        bool Asked;
    };
    const TDiagramGeometry &g = form->surface()->geometry();
    // Only Alt alone, on the line, asks; each case queues a No, so even the asking case must leave
    // the points as they were.
    const std::vector<TCase> cases {
        {"Ctrl", on, Qt::ControlModifier, false},
        {"Alt and Ctrl", on, Qt::AltModifier | Qt::ControlModifier, false},
        {"Alt and Shift", on, Qt::AltModifier | Qt::ShiftModifier, false},
        {"Alt far from the line", g.Plot.topLeft() + QPoint(2, 2), Qt::AltModifier, false},
        {"Alt, answered No", on, Qt::AltModifier, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        prompter.Asked.clear();
        prompter.Answers = {TAnswer::No};
        rightPress(c.At, c.Keys);
        EXPECT_EQ(prompter.Asked.size(), c.Asked ? 1u : 0u);
        EXPECT_EQ(log().Points, before);
    }
}

TEST_F(DiagramTripPoints, FoldRunsOnCycleIsTheWindowsCheckItem)
{
    // Shows the form's popup at a point, hides it, and finds the item by its text; it is called
    // again after triggering so the check mark reflects the new state.
    const auto foldItem = [&] {
        window->diagramPopup().showAt(form, form->mapToGlobal(QPoint(10, 10)));
        QMenu *popup = window->diagramPopup().menu();
        popup->hide();
        return itemIn(popup, QStringLiteral("Fold Runs on &Cycle"));
    };
    QAction *fold = foldItem();
    ASSERT_NE(fold, nullptr);
    EXPECT_TRUE(fold->isCheckable());
    EXPECT_TRUE(fold->isEnabled());
    EXPECT_FALSE(fold->isChecked());
    fold->trigger();
    // Folding is kept in the layer state per artery, not in the document, which stays unmodified.
    EXPECT_TRUE(TripLogLayerState().Folded(form->artery()));
    EXPECT_FALSE(window->document().Modified);
    fold = foldItem();
    EXPECT_TRUE(fold->isChecked());
    fold->trigger();
    EXPECT_FALSE(TripLogLayerState().Folded(form->artery()));
}

TEST_F(DiagramTripPoints, TheLogBeingRecordedIsTheRecordersUntilRecordingStops)
{
    TTripLogRecorder &recorder = window->tripLogRecorder();
    // Events are run after each switch so the change has reached the layer state before it is
    // read.
    recorder.SetRecording(true);
    ProcessEvents();
    ASSERT_NE(recorder.CurrentLog(), nullptr);
    EXPECT_EQ(TripLogLayerState().RecordingLog, recorder.CurrentLog());
    recorder.SetRecording(false);
    ProcessEvents();
    EXPECT_EQ(TripLogLayerState().RecordingLog, nullptr);
}

// The paints a widget receives, and the area of the last.
class PaintWatch : public QObject
{
public:
    // Filters the widget's events; returning false below lets every paint through to the widget.
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }

    // Runs the event loop until the next paint (a window asks for paints on
    // its own timer); the area painted, empty when none came.
    QRect next()
    {
        // A null rectangle marks that no paint has come yet; events run in 10 ms slices for at
        // most 2 seconds.
        m_painted = QRect();
        const QDeadlineTimer deadline(2000);
        while (m_painted.isNull() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return m_painted;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted = static_cast<QPaintEvent *>(event)->rect();
        return false;
    }

private:
    QRect m_painted;
};

TEST_F(DiagramTripPoints, EachReadingRecordedRedrawsTheDiagramsOnlyWhileRecording)
{
    TTripLogRecorder &recorder = window->tripLogRecorder();
    // Fixes driving east along the artery, a second and 20 ft apart.
    const auto fix = [](int second) {
        // Each fix is 20 feet further east; seconds divided by 86400 make the timestamps one
        // second apart in days.
        const TFeet at {300.0 + 20.0 * second, 0};
        return TTripFix {46000.5 + second / 86400.0, LatitudeOf(at), LongitudeOf(at), 0.0, 6.1,
                         1.5708};
    };
    recorder.SetRecording(true);
    ProcessEvents();
    TTripLog *recording = recorder.CurrentLog();
    ASSERT_NE(recording, nullptr);
    // A window with room to show its diagram.
    form->parentWidget()->setGeometry(0, 0, 600, 400);
    ProcessEvents();
    QWidget *surface = form->surface();
    const QRect whole = surface->visibleRegion().boundingRect();
    ASSERT_FALSE(whole.isEmpty());
    PaintWatch watch(surface);
    // While recording, each fix added to the recording log repaints the whole visible surface.
    for (int second = 0; second < 2; ++second) {
        recorder.AddFix(*recording, fix(second), "", false);
        EXPECT_EQ(watch.next(), whole) << "reading " << second;
    }

    // Not recording, a reading added to a log asks for no paint: only the
    // corner asked for here is painted.
    recorder.SetRecording(false);
    ProcessEvents();
    // Added to the file's log with recording off; had it asked for a paint, the rectangle seen
    // would be larger than the 1x1 corner.
    recorder.AddFix(log(), fix(2), "", false);
    form->surface()->refreshOverlay(QRect(0, 0, 1, 1));
    EXPECT_EQ(watch.next(), QRect(0, 0, 1, 1));
}

} // namespace
} // namespace korva::test
