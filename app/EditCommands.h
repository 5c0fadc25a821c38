#pragma once

// The Edit menu: taking back the last change.

#include <QObject>

class QAction;
class QMenuBar;
class QToolBar;

namespace korva {

class TKORVAMainMDI;

class TEditCommands : public QObject
{
    Q_OBJECT
public:
    explicit TEditCommands(TKORVAMainMDI &main);

    void addTo(QMenuBar *menuBar, QToolBar *toolBar);
    // The undo command shows the newest entry and is enabled when there is one.
    void showUndo(const QString &caption, bool enabled);

    void EditUndoExecute();

    QAction *EditUndo = nullptr;

private:
    TKORVAMainMDI &m_main;
};

} // namespace korva
