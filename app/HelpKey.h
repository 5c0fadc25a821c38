#pragma once

// F1 anywhere in KorvaWin: the help page of the window or dialog that has
// the focus. A window names its page with SetHelpPage or SetHelpTopic; the
// program's main windows are known by their class.

#include "views/HelpPages.h"

#include <QObject>

namespace korva {

// The page for a widget: of the widget or the nearest of its parents that
// names one or is a window of a known class; empty when none does.
THelpTarget HelpTargetForWidget(const QWidget *widget);

// The widget whose page F1 shows: the focus widget, else the active modal
// dialog, else the active window.
QWidget *HelpContextWidget();

// Installed on the application, it turns F1 into the context's page.
class THelpKey : public QObject
{
    Q_OBJECT
public:
    explicit THelpKey(QObject *parent = nullptr);
    ~THelpKey() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace korva
