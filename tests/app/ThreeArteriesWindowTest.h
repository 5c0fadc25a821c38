#pragma once

// The main window with a three-artery document open, and a way to answer the
// modal dialogs its commands show.

#include "MainWindowTestUtil.h"
#include "ModalDialogs.h"
#include "edit/UndoTestDocument.h"

#include <QApplication>
#include <QTimer>
#include <functional>

namespace korva::test {

class ThreeArteriesWindowTest : public MainWindowTest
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

    // Runs what opens a modal dialog, handing the dialog to the user's part
    // once it shows.
    template<class Dialog>
    void withDialog(const std::function<void()> &open, const std::function<void(Dialog &)> &user)
    {
        WithModalDialog<Dialog>(
            [&] {
                open();
                ProcessEvents();
            },
            user);
    }
};

} // namespace korva::test
