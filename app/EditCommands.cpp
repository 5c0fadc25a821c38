/*
 * Binds the Edit Undo command to the main window's undo list: showUndo sets its caption and
 * availability, and EditUndoExecute undoes the newest entry, each followed by a refresh of the
 * command state.
 */
#include "EditCommands.h"

#include "CommandActions.h"
#include "MainMDI.h"
#include "edit/UndoList.h"

#include <QAction>

namespace korva {

TEditCommands::TEditCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    EditUndo = main.commands().action(TCommand::EditUndo);
    main.commands().setHandler(TCommand::EditUndo, [this] { EditUndoExecute(); });
}

void TEditCommands::showUndo(const QString &caption, bool enabled)
{
    EditUndo->setText(caption);
    m_undoAvailable = enabled;
    m_main.RefreshCommandState();
}

void TEditCommands::EditUndoExecute()
{
    m_main.undoList().UndoLast();
    m_main.RefreshCommandState();
}

} // namespace korva
