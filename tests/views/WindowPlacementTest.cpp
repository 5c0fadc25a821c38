/*
 * Checks that window geometry goes through a settings store and back. Each test gets a new store
 * file in its own temporary directory. A placement is saved as L, T, W, H and State text, and
 * restoring it moves a window back on screen and keeps a fixed size. With nothing stored, a dialog
 * is centred over its parent in screen coordinates, and a plain child is centred in its parent's
 * own rectangle.
 */
#include "views/WindowPlacement.h"

#include "settings/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace korva {
namespace {

class WindowPlacementTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    // This member is declared after m_dir, so the temporary directory already exists when the
    // store's file path is built.
    TSettingsStore m_store {m_dir.filePath("settings.ini")};
};

TEST_F(WindowPlacementTest, APlacementSavedIsThePlacementRestored)
{
    QWidget window;
    window.setGeometry(40, 50, 320, 240);
    SaveWindowPlacement(&window, m_store, "Outline");
    EXPECT_EQ(m_store.placementText("Outline"), QString("L=40,T=50,W=320,H=240,State=0"));

    QWidget other;
    RestoreWindowPlacement(&other, m_store, "Outline");
    EXPECT_EQ(other.geometry(), QRect(40, 50, 320, 240));
}

TEST_F(WindowPlacementTest, AFixedSizeWindowKeepsItsSizeAndAnOffScreenOneComesBack)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The stored left edge is 100 px past the right of the primary screen, and the stored size is
    // larger than the dialog's fixed size.
    m_store.setPlacementText("Dialog",
                             QString("L=%1,T=30,W=900,H=900,State=0").arg(screen.width() + 100));
    QWidget dialog;
    dialog.setFixedSize(200, 100);
    RestoreWindowPlacement(&dialog, m_store, "Dialog");
    // The left edge comes back to three quarters of the screen width, the stored top of 30 is
    // kept, and the fixed 200 × 100 size wins over the stored 900 × 900.
    EXPECT_EQ(dialog.pos(), QPoint(screen.width() * 3 / 4, 30));
    EXPECT_EQ(dialog.size(), QSize(200, 100));
}

TEST_F(WindowPlacementTest, WithoutAStoredPlacementADialogIsCentredOverItsParent)
{
    QWidget parent;
    parent.setGeometry(300, 200, 800, 600);
    QWidget dialog(&parent, Qt::Dialog);
    dialog.resize(200, 100);
    RestoreWindowPlacement(&dialog, m_store, "Nothing");
    // For a Qt::Dialog, the centres are compared in the parent's geometry, which is in screen
    // coordinates.
    EXPECT_EQ(QRect(dialog.pos(), dialog.size()).center(), parent.geometry().center());
}

TEST_F(WindowPlacementTest, WithoutAStoredPlacementAChildIsCentredInItsParent)
{
    QWidget parent;
    parent.resize(800, 600);
    QWidget child(&parent);
    child.resize(200, 100);
    RestoreWindowPlacement(&child, m_store, "Nothing");
    // For a plain child, the centre is compared with parent.rect(), its parent's own coordinates.
    EXPECT_EQ(child.geometry().center(), parent.rect().center());
}

} // namespace
} // namespace korva
