#pragma once

// The File menu: open, save, save as, close, the recently-used files and
// exit. The handlers keep the names of the commands.

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QToolBar;

namespace korva {

class TKORVAMainMDI;
class TRecentFiles;

class TFileCommands : public QObject
{
    Q_OBJECT
public:
    explicit TFileCommands(TKORVAMainMDI &main);

    // The recently-used files in the File menu and on the Open button.
    void addTo(QToolBar *toolBar);

    TRecentFiles &recentFiles() { return *m_recent; }

    void FileOpenExecute();
    void FileSaveExecute();
    void FileSaveAsExecute();
    void FileCloseExecute();
    void FileExitExecute();

    // Opens a named file in place of the document; false when it stays.
    bool OpenFile(const QString &path);
    // Writes the document under its name (asking for one when it has none);
    // false when nothing was written.
    bool Save();
    // Asks for a name and a kind, then writes the document.
    bool SaveAs();

    QAction *FileOpen = nullptr;
    QAction *FileSave = nullptr;
    QAction *FileSaveAs = nullptr;
    QAction *FileClose = nullptr;
    QAction *FileExit = nullptr;

private:
    bool writeDocument(const QString &path, int version);
    void rememberFolder(const QString &path);
    void setStartFolders();

    TKORVAMainMDI &m_main;
    TRecentFiles *m_recent = nullptr;
    QMenu *m_reopenMenu = nullptr;
    QMenu *m_openDropDown = nullptr;
    QString m_openFolder;
    QString m_saveFolder;
};

} // namespace korva
