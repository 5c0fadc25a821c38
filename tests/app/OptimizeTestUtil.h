#pragma once

// The main window with a three-artery document open, for the tests of the
// Optimize menu, and a way to answer its modal dialogs.

#include "ThreeArteriesWindowTest.h"
#include "app/OptimizeCommands.h"
#include "edit/UndoList.h"

namespace korva::test {

class OptimizeMenuTest : public ThreeArteriesWindowTest
{
protected:
    TDiagramArterial &current() const { return window->CurrentArteryWindow(false)->artery(); }
    std::vector<std::uint8_t> document() const { return StreamBytes(window->document(), 13); }

    // Chooses a menu item that opens a modal dialog, handing the dialog to
    // the user's part once it shows.
    using ThreeArteriesWindowTest::withDialog;
    template<class Dialog>
    void withDialog(const QString &caption, const std::function<void(Dialog &)> &user)
    {
        withDialog<Dialog>([&] { choose(QStringLiteral("&Optimize"), caption); }, user);
    }

    std::size_t entryCount() const { return window->undoList().size(); }
    std::string newestEntry() const
    {
        const TUndoOperation *newest = window->undoList().newest();
        return newest ? newest->Caption() : std::string();
    }
};

} // namespace korva::test
