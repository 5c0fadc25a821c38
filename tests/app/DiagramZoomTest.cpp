/*
 * Tests the zoom of diagram windows: the zoom box, Ctrl with plus, minus or the wheel, fitting to
 * the window, and the two functions behind the list, SteppedZoomPercent and ZoomIndexFor. The
 * fixture drives the box as a user would, by choosing an item and emitting activated. It works out
 * the expected surface size and fit percentage from the page size in inches and the screen's
 * logical dots per inch. Each window test shows the main window, opens an example, and checks the
 * artery's ScalingFactor and ScaleToFit, the surface size and the box's text. Several also check
 * that zooming leaves the document unmodified.
 */
#include "MainWindowTestUtil.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace korva::test {
namespace {

class ZoomTest : public MainWindowTest
{
protected:
    // Found by object name on each call.
    QComboBox *zoomBox() const { return window->findChild<QComboBox *>("ScaleBox"); }

    void chooseZoom(const QString &text)
    {
        const int index = zoomBox()->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // setCurrentIndex alone does not emit activated, the signal of a user's choice, so it is
        // emitted here; an unknown text fails the test and leaves the helper without choosing.
        zoomBox()->setCurrentIndex(index);
        emit zoomBox()->activated(index);
        ProcessEvents();
    }

    QSize sizeAt(const TDiagramForm &diagram, int percent) const
    {
        // ZoomedPixels turns the page's Width and Height in inches, with the logical dpi and the
        // percentage, into the size the surface should have.
        const DiagramParmRecord &d = diagram.artery().DiagramParms;
        return QSize(ZoomedPixels(diagram.surface()->logicalDpiX(), d.Width, percent),
                     ZoomedPixels(diagram.surface()->logicalDpiY(), d.Height, percent));
    }

    QScrollArea *scrollBox(const TDiagramForm &diagram) const
    {
        return diagram.findChild<QScrollArea *>();
    }

    // The active window takes the keys, as on a desktop.
    void activate()
    {
        // Shortcuts go to the active window, so it is activated both ways and events are run.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        ProcessEvents();
    }

    void pressKey(int key)
    {
        QTest::keyClick(window.get(), static_cast<Qt::Key>(key), Qt::ControlModifier);
        ProcessEvents();
    }

    // The wheel turned over the diagram by eighths of a degree.
    void turnWheel(const TDiagramForm &diagram, int angle, Qt::KeyboardModifiers modifiers)
    {
        // Sent to the scroll area's viewport at its centre, where the wheel is handled; 120 is one
        // notch, so 60 is half.
        QWidget *viewport = scrollBox(diagram)->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        ProcessEvents();
    }

    // The zoom at which the diagram fits the window's client area, by the
    // page size rounded up.
    static int FitPercent(const TDiagramForm &diagram)
    {
        const DiagramParmRecord &d = diagram.artery().DiagramParms;
        const QSize client = diagram.findChild<QScrollArea *>()->maximumViewportSize();
        const long a = std::lrint(diagram.surface()->logicalDpiX() * double(d.Width) + 0.5);
        const long c = std::lrint(diagram.surface()->logicalDpiY() * double(d.Height) + 0.5);
        // The page is a by c pixels at 100 percent; (client*100 - a + 1) / a is one less than
        // floor((client*100 + 1) / a), e.g. 80000 with a = 816 gives 97 where 98 would just fit.
        // The smaller direction wins, held to 2..65535.
        const long p =
            std::min((client.width() * 100L - a + 1) / a, (client.height() * 100L - c + 1) / c);
        return static_cast<int>(std::clamp(p, 2L, 65535L));
    }
};

TEST_F(ZoomTest, TheZoomBoxListsTheZooms)
{
    show();
    // The box holds To Fit and eighteen percentages, and is disabled until a document is open.
    QStringList items;
    for (int i = 0; i < zoomBox()->count(); ++i)
        items << zoomBox()->itemText(i);
    EXPECT_EQ(
        items,
        QStringList({"To Fit", "20%", "25%", "30%", "40%", "50%", "60%", "80%", "100%", "125%",
                     "150%", "175%", "200%", "250%", "300%", "350%", "400%", "450%", "500%"}));
    EXPECT_FALSE(zoomBox()->isEnabled());
    open(example("Main Street.Dgm"));
    EXPECT_TRUE(zoomBox()->isEnabled());
}

TEST_F(ZoomTest, APercentageSetsTheScalingFactorAndTheSurfaceSize)
{
    show();
    open(example("Main Street.Dgm"));
    TDiagramForm &diagram = *form(0);

    // Each percentage is taken exactly, ends any fit, and sizes the surface to the page at that
    // zoom.
    for (const int percent : {20, 25, 30, 125, 150, 500}) {
        chooseZoom(QStringLiteral("%1%").arg(percent));
        EXPECT_EQ(diagram.artery().ScalingFactor, percent);
        EXPECT_FALSE(diagram.artery().ScaleToFit);
        EXPECT_EQ(diagram.surface()->size(), sizeAt(diagram, percent)) << percent;
    }
    EXPECT_FALSE(window->document().Modified);
}

TEST_F(ZoomTest, ToFitMakesTheWholeDiagramFitTheWindow)
{
    show();
    open(example("Main Street.Dgm"));
    TDiagramForm &diagram = *form(0);
    chooseZoom("200%");
    // From a fixed 200 percent, To Fit switches to fitting and picks the fit percentage, with the
    // surface inside the client area.
    chooseZoom("To Fit");

    EXPECT_TRUE(diagram.artery().ScaleToFit);
    const int percent = diagram.artery().ScalingFactor;
    EXPECT_EQ(percent, FitPercent(diagram));
    EXPECT_EQ(diagram.surface()->size(), sizeAt(diagram, percent));
    const QSize client = diagram.findChild<QScrollArea *>()->maximumViewportSize();
    EXPECT_LE(diagram.surface()->width(), client.width());
    EXPECT_LE(diagram.surface()->height(), client.height());
    EXPECT_EQ(zoomBox()->currentText(), "To Fit");
}

TEST_F(ZoomTest, AFittedDiagramFollowsTheWindowSize)
{
    show();
    open(example("Main Street.Dgm"));
    TDiagramForm &diagram = *form(0);
    chooseZoom("To Fit");
    // The fit is worked out again on each resize of the sub-window, so the smaller window gets a
    // lower percentage, matching FitPercent.
    children()[0]->resize(900, 700);
    ProcessEvents();
    const int large = diagram.artery().ScalingFactor;

    children()[0]->resize(450, 350);
    ProcessEvents();

    EXPECT_LT(diagram.artery().ScalingFactor, large);
    EXPECT_EQ(diagram.artery().ScalingFactor, FitPercent(diagram));
    EXPECT_EQ(diagram.surface()->size(), sizeAt(diagram, diagram.artery().ScalingFactor));
}

TEST_F(ZoomTest, AFixedZoomStaysWhenTheWindowIsResized)
{
    show();
    open(example("Main Street.Dgm"));
    TDiagramForm &diagram = *form(0);
    chooseZoom("80%");
    // A fixed zoom is kept through a resize.
    children()[0]->resize(450, 350);
    ProcessEvents();

    EXPECT_EQ(diagram.artery().ScalingFactor, 80);
    EXPECT_EQ(diagram.surface()->size(), sizeAt(diagram, 80));
}

TEST_F(ZoomTest, ToFitOnAWindowNarrowerThanTwoPercentOfTheDiagramGivesTwoPercent)
{
    // A page 600 inches wide: two percent of it is wider than the window.
    show();
    // Zoom 0 in the file opens the window fitted; the computed fit falls below 2 and the clamp
    // lifts it to 2.
    open(changedExample("Main Street.Dgm", [](TNetwork &network) {
        network.arteries().front()->DiagramParms.Width = 600.0f;
        network.arteries().front()->DiagramParms.Zoom = 0;
    }));
    TDiagramForm &diagram = *form(0);
    children()[0]->resize(500, 400);
    ProcessEvents();

    EXPECT_TRUE(diagram.artery().ScaleToFit);
    EXPECT_EQ(diagram.artery().ScalingFactor, 2);
    EXPECT_EQ(diagram.surface()->size(), sizeAt(diagram, 2));
}

TEST_F(ZoomTest, AZoomOfZeroOrLessIsIgnored)
{
    show();
    open(example("Main Street.Dgm"));
    TDiagramForm &diagram = *form(0);
    chooseZoom("60%");
    // Zero and negative factors are ignored, keeping 60 percent and its surface size.
    diagram.SetScalingFactor(0);
    diagram.SetScalingFactor(-5);
    EXPECT_EQ(diagram.artery().ScalingFactor, 60);
    EXPECT_EQ(diagram.surface()->size(), sizeAt(diagram, 60));
}

TEST_F(ZoomTest, TheZoomBoxShowsTheZoomOfTheActiveWindow)
{
    show();
    open(example("Crossing Arteries.Dgm"));
    // Each window keeps its own zoom, and the box shows the active one's when it is activated.
    window->mdiArea()->setActiveSubWindow(children()[0]);
    chooseZoom("150%");
    window->mdiArea()->setActiveSubWindow(children()[1]);
    chooseZoom("To Fit");

    window->mdiArea()->setActiveSubWindow(children()[0]);
    ProcessEvents();
    EXPECT_EQ(zoomBox()->currentText(), "150%");
    EXPECT_EQ(form(0)->artery().ScalingFactor, 150);
    EXPECT_TRUE(form(1)->artery().ScaleToFit);

    window->mdiArea()->setActiveSubWindow(children()[1]);
    ProcessEvents();
    EXPECT_EQ(zoomBox()->currentText(), "To Fit");

    // A zoom the list does not hold shows no item.
    form(1)->artery().ScaleToFit = false;
    form(1)->SetScalingFactor(33);
    window->ActiveWindowChanged(children()[1]);
    EXPECT_EQ(zoomBox()->currentIndex(), -1);
}

TEST_F(ZoomTest, AClickOnAnotherWindowWhileTheZoomBoxHasTheFocusActivatesThatWindow)
{
    show();
    // The main window is activated first so the box can take the focus.
    activate();
    open(example("Crossing Arteries.Dgm"));
    window->mdiArea()->setActiveSubWindow(children()[0]);
    chooseZoom("150%");
    zoomBox()->setFocus();
    ProcessEvents();
    ASSERT_EQ(QApplication::focusWidget(), zoomBox());

    // A click on the other window's surface activates it, moves the box to that window's zoom and
    // takes the focus off the box.
    QTest::mouseClick(form(1)->surface(), Qt::LeftButton, {}, QPoint(3, 3));
    ProcessEvents();

    EXPECT_EQ(window->mdiArea()->activeSubWindow(), children()[1]);
    EXPECT_EQ(zoomBox()->currentText(), zoomBox()->itemText(ZoomIndexFor(
                                            form(1)->artery().ScalingFactor,
                                            form(1)->artery().ScaleToFit)));
    EXPECT_NE(QApplication::focusWidget(), zoomBox());
}

TEST_F(ZoomTest, AtTwoHundredPercentTheTitleRowShowsWholeAtTheTop)
{
    show();
    open(example("Main Street.Dgm"));
    TDiagramForm &diagram = *form(0);
    chooseZoom("200%");

    // The scrolled content starts with the page, and the page with the
    // title row above the plot.
    QScrollArea *box = scrollBox(diagram);
    // At 200 percent nothing is scrolled, and the surface sits at the scroll area's top-left with
    // the page at the surface's.
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    EXPECT_EQ(diagram.surface()->pos(), QPoint(0, 0));
    const TDiagramGeometry &g = diagram.surface()->geometry();
    EXPECT_EQ(g.Page.topLeft(), QPoint(0, 0));
    EXPECT_EQ(g.TitleRowHeight, 44); // 11 points at 192 pixels per inch, a row and a half
    EXPECT_EQ(g.Plot.top(), g.TitleRowHeight);

    // The title's text lies in the row, clear of the top edge.
    const QImage shown = box->viewport()->grab().toImage();
    // The background is sampled at the right edge halfway down the title row.
    const QRgb background = shown.pixel(shown.width() - 1, g.TitleRowHeight / 2);
    // Counts pixels unlike the background in the rows from top up to, not including, bottom.
    auto inked = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < shown.width(); ++x)
                count += shown.pixel(x, y) != background;
        return count;
    };
    // The top two rows are blank and the title row below them carries ink.
    EXPECT_EQ(inked(0, 2), 0);
    EXPECT_GT(inked(2, g.TitleRowHeight - 1), 500);
}

TEST_F(ZoomTest, ToFitOnAMaximisedWindowFillsTheWidthOrTheHeight)
{
    // A large main window with the diagram maximised inside it.
    window->resize(1920, 1080);
    show();
    open(example("Main Street.Dgm"));
    children()[0]->showMaximized();
    ProcessEvents();
    TDiagramForm &diagram = *form(0);
    chooseZoom("To Fit");

    const QSize client = scrollBox(diagram)->maximumViewportSize();
    const QSize surface = diagram.surface()->size();
    EXPECT_LE(surface.width(), client.width());
    EXPECT_LE(surface.height(), client.height());
    // It fills one side: two percent more (the fit keeps a percent's room)
    // would not fit.
    const QSize larger = sizeAt(diagram, diagram.artery().ScalingFactor + 2);
    EXPECT_TRUE(larger.width() > client.width() || larger.height() > client.height())
        << surface.width() << " x " << surface.height() << " in " << client.width() << " x "
        << client.height();
}

TEST_F(ZoomTest, ControlPlusAndMinusStepThroughTheZoomList)
{
    show();
    open(example("Main Street.Dgm"));
    TDiagramForm &diagram = *form(0);
    activate();

    chooseZoom("100%");
    // Ctrl+Plus and Ctrl+Equal each step up to the next item and Ctrl+Minus down, with the box
    // following.
    pressKey(Qt::Key_Plus);
    EXPECT_EQ(diagram.artery().ScalingFactor, 125);
    EXPECT_EQ(zoomBox()->currentText(), "125%");
    pressKey(Qt::Key_Equal); // Ctrl+Plus without Shift
    EXPECT_EQ(diagram.artery().ScalingFactor, 150);
    pressKey(Qt::Key_Minus);
    pressKey(Qt::Key_Minus);
    EXPECT_EQ(diagram.artery().ScalingFactor, 100);
    EXPECT_EQ(diagram.surface()->size(), sizeAt(diagram, 100));
    EXPECT_EQ(zoomBox()->currentText(), "100%");

    // The list's ends hold.
    chooseZoom("500%");
    // At 500 and at 20 percent the step stays put.
    pressKey(Qt::Key_Plus);
    EXPECT_EQ(diagram.artery().ScalingFactor, 500);
    chooseZoom("20%");
    pressKey(Qt::Key_Minus);
    EXPECT_EQ(diagram.artery().ScalingFactor, 20);
    EXPECT_EQ(zoomBox()->currentText(), "20%");

    // From "To Fit" the next item up, and the fit ends.
    chooseZoom("To Fit");
    const int fitted = diagram.artery().ScalingFactor;
    // From To Fit the step ends the fit and goes to the item above the fitted percentage.
    pressKey(Qt::Key_Plus);
    EXPECT_FALSE(diagram.artery().ScaleToFit);
    EXPECT_EQ(diagram.artery().ScalingFactor, SteppedZoomPercent(fitted, 1));
    EXPECT_GT(diagram.artery().ScalingFactor, fitted);
    EXPECT_FALSE(window->document().Modified);
}

TEST_F(ZoomTest, ControlAndTheWheelStepThroughTheZoomList)
{
    show();
    open(example("Main Street.Dgm"));
    TDiagramForm &diagram = *form(0);
    chooseZoom("100%");

    // One notch up steps 100 to 125; two notches down step 125 to 100 to 80.
    turnWheel(diagram, 120, Qt::ControlModifier);
    EXPECT_EQ(diagram.artery().ScalingFactor, 125);
    EXPECT_EQ(zoomBox()->currentText(), "125%");
    turnWheel(diagram, -240, Qt::ControlModifier);
    EXPECT_EQ(diagram.artery().ScalingFactor, 80);
    EXPECT_EQ(diagram.surface()->size(), sizeAt(diagram, 80));
    // A fine wheel's half notches add up to a step.
    turnWheel(diagram, 60, Qt::ControlModifier);
    EXPECT_EQ(diagram.artery().ScalingFactor, 80);
    turnWheel(diagram, 60, Qt::ControlModifier);
    EXPECT_EQ(diagram.artery().ScalingFactor, 100);
    EXPECT_EQ(zoomBox()->currentText(), "100%");

    chooseZoom("500%");
    turnWheel(diagram, 120, Qt::ControlModifier);
    EXPECT_EQ(diagram.artery().ScalingFactor, 500);
    chooseZoom("20%");
    turnWheel(diagram, -360, Qt::ControlModifier);
    EXPECT_EQ(diagram.artery().ScalingFactor, 20);

    // Without Ctrl the wheel scrolls.
    chooseZoom("300%");
    QScrollBar *bar = scrollBox(diagram)->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    // Without Ctrl a notch down scrolls at 300 percent and leaves the zoom alone.
    turnWheel(diagram, -120, Qt::NoModifier);
    EXPECT_EQ(diagram.artery().ScalingFactor, 300);
    EXPECT_GT(bar->value(), 0);
}

TEST(ZoomStepTest, NextItemUpOrDown)
{
    struct TCase
    {
        int Percent, Direction, Stepped;
    };
    // A percentage off the list steps to the next item that way, 97 up to 100 and down to 80; 2
    // goes up to 20 and stays going down, 900 goes down to 500 and stays going up; at either end
    // of the list the step holds.
    const TCase cases[] = {{100, 1, 125}, {100, -1, 80},  {20, -1, 20},   {20, 1, 25},
                           {500, 1, 500}, {500, -1, 450}, {97, 1, 100},   {97, -1, 80},
                           {2, -1, 2},    {2, 1, 20},     {900, -1, 500}, {900, 1, 900}};
    for (const TCase &c : cases)
        EXPECT_EQ(SteppedZoomPercent(c.Percent, c.Direction), c.Stepped)
            << c.Percent << " " << c.Direction;
}

TEST(ZoomIndexTest, ItemsByPercentage)
{
    // Index 0 is To Fit whatever the percentage; the percentages follow in order, 20 at 1 and 500
    // at 18, and one not in the list gives -1.
    EXPECT_EQ(ZoomIndexFor(150, true), 0);
    EXPECT_EQ(ZoomIndexFor(20, false), 1);
    EXPECT_EQ(ZoomIndexFor(150, false), 10);
    EXPECT_EQ(ZoomIndexFor(500, false), 18);
    EXPECT_EQ(ZoomIndexFor(33, false), -1);
}

} // namespace
} // namespace korva::test
