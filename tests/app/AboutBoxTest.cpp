// The about box, and the same box as the greeting at start-up.

#include "app/AboutBox.h"

#include "MainWindowTestUtil.h"
#include "app/HelpCommands.h"
#include "app/UpdateCheck.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace korva::test {
namespace {

// Gathers the five shown texts in a fixed order, so two boxes compare as a whole list.
QStringList Texts(const TAboutBox &box)
{
    return {box.windowTitle(), box.ProductName->text(), box.Version->text(), box.Comments->text(),
            box.BuiltWith->text()};
}

TEST(AboutBox, SaysWhatTheProgramIs)
{
    const TAboutBox box(TAboutBox::TMode::About);
    // The last line follows the Qt version actually linked, read through qVersion.
    EXPECT_EQ(Texts(box),
              (QStringList {QStringLiteral("About Korvara"), QStringLiteral("Korvara"),
                            QStringLiteral("Version 6.0"),
                            QStringLiteral("Time-space and platoon-progression diagrams for "
                                           "coordinating the traffic signals along arteries"),
                            QStringLiteral("Built with Qt ") + QString::fromLatin1(qVersion())}));
    ASSERT_NE(box.OKButton, nullptr);
    EXPECT_EQ(box.OKButton->text(), QStringLiteral("OK"));
    // In About mode the box is an ordinary dialog, not a splash frame.
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::SplashScreen));
}

TEST(AboutBox, OKCloses)
{
    TAboutBox box(TAboutBox::TMode::About);
    box.show();
    box.OKButton->click();
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
}

// The splash has the same texts, no button and no frame, and a click
// closes it (and frees it) before its time is up.
TEST(AboutBox, TheSplashClosesOnAClick)
{
    QWidget owner;
    // A QPointer turns null when its object is deleted, which is how the test sees that the click
    // freed the splash.
    QPointer<TAboutBox> splash = TAboutBox::ShowSplash(&owner);
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::SplashScreen));
    EXPECT_EQ(splash->OKButton, nullptr);
    // The splash's texts are compared against a temporary box in About mode.
    EXPECT_EQ(Texts(*splash), Texts(TAboutBox(TAboutBox::TMode::About)));

    QTest::mouseClick(splash, Qt::LeftButton);
    // Deferred deletions run only while events are processed, so this must happen before the
    // pointer is checked.
    ProcessEvents();
    EXPECT_TRUE(splash.isNull());
}

class StartUpTest : public MainWindowTest
{
};

TEST_F(StartUpTest, StartUpGreetsOverTheMainWindow)
{
    show();
    window->helpCommands().StartUp();
    // After StartUp, the splash must be parented to the main window.
    TAboutBox *splash = window->helpCommands().splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->parentWidget(), window.get());
    // No check for updates unless the user allowed it.
    EXPECT_FALSE(window->helpCommands().updateCheck().isRunning());
}

TEST_F(StartUpTest, AboutShowsTheBoxModally)
{
    QString shownVersion;
    // choose blocks while the modal box runs, so this zero-delay timer acts from inside that loop.
    // Any other modal window is closed so the test cannot hang.
    QTimer::singleShot(0, [&shownVersion] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<TAboutBox *>(modal)) {
            shownVersion = box->Version->text();
            box->OKButton->click();
        } else if (modal) {
            modal->close();
        }
    });
    choose(QStringLiteral("&Help"), QStringLiteral("&About..."));
    EXPECT_EQ(shownVersion, QStringLiteral("Version 6.0"));
    // After OK, no modal window may remain.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace korva::test
