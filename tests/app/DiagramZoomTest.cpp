#include "MainWindowTestUtil.h"

#include <QComboBox>
#include <QScrollArea>

namespace korva::test {
namespace {

class ZoomTest : public MainWindowTest
{
protected:
    QComboBox *zoomBox() const { return window->findChild<QComboBox *>("ScaleBox"); }

    void chooseZoom(const QString &text)
    {
        const int index = zoomBox()->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        zoomBox()->setCurrentIndex(index);
        emit zoomBox()->activated(index);
        ProcessEvents();
    }

    QSize sizeAt(const TDiagramForm &diagram, int percent) const
    {
        const DiagramParmRecord &d = diagram.artery().DiagramParms;
        return QSize(ZoomedPixels(diagram.surface()->logicalDpiX(), d.Width, percent),
                     ZoomedPixels(diagram.surface()->logicalDpiY(), d.Height, percent));
    }

    // The zoom at which the diagram fits the window's client area, by the
    // page size rounded up.
    static int FitPercent(const TDiagramForm &diagram)
    {
        const DiagramParmRecord &d = diagram.artery().DiagramParms;
        const QSize client = diagram.findChild<QScrollArea *>()->maximumViewportSize();
        const long a = std::lrint(diagram.surface()->logicalDpiX() * double(d.Width) + 0.5);
        const long c = std::lrint(diagram.surface()->logicalDpiY() * double(d.Height) + 0.5);
        const long p =
            std::min((client.width() * 100L - a + 1) / a, (client.height() * 100L - c + 1) / c);
        return static_cast<int>(std::clamp(p, 2L, 65535L));
    }
};

TEST_F(ZoomTest, TheZoomBoxListsTheZooms)
{
    show();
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
    children()[0]->resize(450, 350);
    ProcessEvents();

    EXPECT_EQ(diagram.artery().ScalingFactor, 80);
    EXPECT_EQ(diagram.surface()->size(), sizeAt(diagram, 80));
}

TEST_F(ZoomTest, ToFitOnAWindowNarrowerThanTwoPercentOfTheDiagramGivesTwoPercent)
{
    // A page 600 inches wide: two percent of it is wider than the window.
    show();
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
    diagram.SetScalingFactor(0);
    diagram.SetScalingFactor(-5);
    EXPECT_EQ(diagram.artery().ScalingFactor, 60);
    EXPECT_EQ(diagram.surface()->size(), sizeAt(diagram, 60));
}

TEST_F(ZoomTest, TheZoomBoxShowsTheZoomOfTheActiveWindow)
{
    show();
    open(example("Crossing Arteries.Dgm"));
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

TEST(ZoomIndexTest, ItemsByPercentage)
{
    EXPECT_EQ(ZoomIndexFor(150, true), 0);
    EXPECT_EQ(ZoomIndexFor(20, false), 1);
    EXPECT_EQ(ZoomIndexFor(150, false), 10);
    EXPECT_EQ(ZoomIndexFor(500, false), 18);
    EXPECT_EQ(ZoomIndexFor(33, false), -1);
}

} // namespace
} // namespace korva::test
