#pragma once

// The Edit menu's undo: taking back the last change.

#include <QObject>

class QAction;

namespace korva {

class TKORVAMainMDI;

class TEditCommands : public QObject
{
    Q_OBJECT
public:
    explicit TEditCommands(TKORVAMainMDI &main);

    // The undo command shows the newest entry; the command state enables it
    // when there is one.
    void showUndo(const QString &caption, bool enabled);
    bool undoAvailable() const { return m_undoAvailable; }

    void EditUndoExecute();

    QAction *EditUndo = nullptr;

private:
    TKORVAMainMDI &m_main;
    bool m_undoAvailable = false;
};

} // namespace korva
