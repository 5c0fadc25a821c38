#pragma once

// The File menu: new, open, merge, save, save as, extract, close, the
// recently-used files, printer set-up and exit; also the sample diagram and
// files dropped on the main window. The handlers keep the names of the
// commands.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPrinter;
class QToolBar;

namespace korva {

class TDiagramArterial;
class TDiagramForm;
class TKORVAMainMDI;
class TRecentFiles;
struct TSaveKind;

class TFileCommands : public QObject
{
    Q_OBJECT
public:
    explicit TFileCommands(TKORVAMainMDI &main);
    ~TFileCommands() override;

    // The recently-used files in the File menu and on the Open button.
    void addTo(QToolBar *toolBar);

    TRecentFiles &recentFiles() { return *m_recent; }
    // The program's printer, made when first asked for.
    QPrinter &printer();

    void FileNewExecute();
    void FileOpenExecute();
    void FileMergeExecute();
    void FileSaveExecute();
    void FileSaveAsExecute();
    void FileExtractExecute();
    void FileCloseExecute();
    void FilePrintSetupExecute();
    void FileExitExecute();
    void HelpSampleDiagramExecute();

    // Opens a named file in place of the document; false when it stays.
    bool OpenFile(const QString &path);
    // Adds the arteries of a named file to the document; false when none came.
    bool MergeFile(const QString &path);
    // The first file is opened, the others merged into it; nothing is merged
    // when the first does not open.
    void OpenDroppedFiles(const QStringList &paths);
    // Writes the document under its name (asking for one when it has none);
    // false when nothing was written.
    bool Save();
    // Asks for a name and a kind, then writes the document.
    bool SaveAs();

    // Asks to save a changed document (and what the hook asks after that);
    // false keeps it open.
    bool CanCloseDocument();
    // Asked after the save question, for a document that has to be exported
    // back before it closes; false keeps the document open.
    void setCloseCheck(std::function<bool()> check) { m_closeCheck = std::move(check); }

    QAction *FileNew = nullptr;
    QAction *FileOpen = nullptr;
    QAction *FileMerge = nullptr;
    QAction *FileSave = nullptr;
    QAction *FileSaveAs = nullptr;
    QAction *FileExtract = nullptr;
    QAction *FileClose = nullptr;
    QAction *FilePrintSetup = nullptr;
    QAction *FileExit = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs the save dialog; the chosen path (with the kind's extension) and kind.
    bool runSaveDialog(const QString &title, const QString &fileName, QString &path,
                       const TSaveKind *&kind);
    // Writes the document, or only the given window's artery, in a kind.
    bool writeKind(const TSaveKind &kind, const QString &path, TDiagramForm *onlyForm);
    bool writeDocument(const QString &path, int version,
                       const TDiagramArterial *onlyArtery = nullptr);
    bool writePicture(const TSaveKind &kind, const QString &path, TDiagramForm *form);
    void reportSaveFailure(const QString &path, const std::string &reason);
    void afterStructureChange();
    void rememberFolder(const QString &path);
    void setStartFolders();

    TKORVAMainMDI &m_main;
    TRecentFiles *m_recent = nullptr;
    QMenu *m_reopenMenu = nullptr;
    QMenu *m_openDropDown = nullptr;
    QString m_openFolder;
    QString m_saveFolder;
    std::function<bool()> m_closeCheck;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace korva
