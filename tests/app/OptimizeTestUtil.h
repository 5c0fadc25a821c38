#pragma once

// The main window with a three-artery document open, for the tests of the
// Optimize menu, and a way to answer its modal dialogs.

#include "MainWindowTestUtil.h"
#include "app/OptimizeCommands.h"
#include "edit/UndoList.h"
#include "edit/UndoTestDocument.h"

#include <QApplication>
#include <QTimer>

namespace korva::test {

class OptimizeMenuTest : public MainWindowTest
{
protected:
    void openThreeArteries()
    {
        TNetwork network;
        FillUndoNetwork(network);
        writeFile(QStringLiteral("Three.Dgm"), StreamBytes(network, 13));
        show();
        open(path(QStringLiteral("Three.Dgm")));
        ASSERT_EQ(children().size(), 3);
    }

    TDiagramArterial &current() const { return window->CurrentArteryWindow(false)->artery(); }
    std::vector<std::uint8_t> document() const { return StreamBytes(window->document(), 13); }

    // Chooses a menu item that opens a modal dialog, handing the dialog to
    // the user's part once it shows.
    template<class Dialog>
    void withDialog(const QString &caption, const std::function<void(Dialog &)> &user)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            seen = dialog != nullptr;
            if (dialog)
                user(*dialog);
            else if (QWidget *other = QApplication::activeModalWidget())
                other->close();
        });
        choose(QStringLiteral("&Optimize"), caption);
        EXPECT_TRUE(seen);
    }

    std::size_t entryCount() const { return window->undoList().size(); }
    std::string newestEntry() const
    {
        const TUndoOperation *newest = window->undoList().newest();
        return newest ? newest->Caption() : std::string();
    }
};

} // namespace korva::test
