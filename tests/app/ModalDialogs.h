#pragma once

// Driving a modal dialog from a test.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace korva::test {

// Runs what opens a modal dialog, handing the dialog to the user's part once
// it shows (any other modal window is closed), and returns what open
// returned; expects the dialog to have shown.
template<class Dialog, class Open>
auto WithModalDialog(Open &&open, const std::function<void(Dialog &)> &user) -> decltype(open())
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
    struct TExpectSeen
    {
        const bool &Seen;
        ~TExpectSeen() { EXPECT_TRUE(Seen); }
    } expectSeen {seen};
    return open();
}

} // namespace korva::test
