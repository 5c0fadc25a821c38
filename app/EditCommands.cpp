#include "EditCommands.h"

#include "MainMDI.h"
#include "edit/UndoList.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace korva {

TEditCommands::TEditCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    EditUndo = new QAction(QStringLiteral("&Undo "), this);
    EditUndo->setObjectName(QStringLiteral("EditUndo"));
    EditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditUndo->setEnabled(false);
    connect(EditUndo, &QAction::triggered, this, &TEditCommands::EditUndoExecute);
}

void TEditCommands::addTo(QMenuBar *menuBar, QToolBar *)
{
    QMenu *edit = menuBar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    edit->addAction(EditUndo);
}

void TEditCommands::showUndo(const QString &caption, bool enabled)
{
    EditUndo->setText(caption);
    EditUndo->setEnabled(enabled);
}

void TEditCommands::EditUndoExecute()
{
    m_main.undoList().UndoLast();
    m_main.RefreshCommandState();
}

} // namespace korva
