/*
 * Handles the File menu for the main MDI window: it binds command actions to handlers, keeps the
 * recently-used list and the start folders for dialogs, and opens, merges and closes documents. It
 * also accepts files dropped on the main window. Opening reads into a separate network and
 * replaces the document only once the read succeeded. Merging reads straight into the current
 * document, passing the undo list. CanCloseDocument guards new, open and close. It may save
 * through Save and then asks the optional close check. Folders remembered after opens and saves
 * become where the next dialog starts.
 */
#include "FileCommands.h"

#include "CommandActions.h"
#include "Diagram.h"
#include "DiagramWindows.h"
#include "FileDialogs.h"
#include "FilePaths.h"
#include "MainMDI.h"
#include "RecentFiles.h"
#include "edit/UndoList.h"
#include "files/DiagramFile.h"
#include "model/Defaults.h"
#include "model/Text1252.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <exception>

namespace korva {

namespace {

// The sample-diagram command offers only the first of these filters.
const QStringList kOpenFilters = {
    QStringLiteral("Diagram files (*.Dgm)"),
    QStringLiteral("AAP files (*.AAP)"),
    QStringLiteral("Diagram text files (*.DgT)"),
};

constexpr const char *kSaveChangesText = "Save changes to diagram file?";

// Local files among dropped data.
QStringList DroppedFiles(const QMimeData *data)
{
    QStringList files;
    // Null mime data gives an empty list, so such a drag is not accepted.
    if (!data)
        return files;
    for (const QUrl &url : data->urls()) {
        // URLs that are not local files are skipped, so a drop of only web links is refused.
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

// The samples shipped with the program.
QString SamplesFolder()
{
    // The Samples folder lies beside the executable.
    return QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("Samples"));
}

} // namespace

TFileCommands::TFileCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
    , m_recent(new TRecentFiles(main.settings(), this))
{
    TCommandActions &commands = main.commands();
    FileNew = commands.action(TCommand::FileNew);
    FileNew->setIcon(main.style()->standardIcon(QStyle::SP_FileIcon));
    FileOpen = commands.action(TCommand::FileOpen);
    FileOpen->setIcon(main.style()->standardIcon(QStyle::SP_DialogOpenButton));
    FileSave = commands.action(TCommand::FileSave);
    FileSave->setIcon(main.style()->standardIcon(QStyle::SP_DialogSaveButton));
    FileMerge = commands.action(TCommand::FileMerge);
    FileSaveAs = commands.action(TCommand::FileSaveAs);
    FileExtract = commands.action(TCommand::FileExtract);
    FileClose = commands.action(TCommand::FileClose);
    FilePrintSetup = commands.action(TCommand::FilePrintSetup);
    FileExit = commands.action(TCommand::FileExit);

    commands.setHandler(TCommand::FileNew, [this] { FileNewExecute(); });
    commands.setHandler(TCommand::FileOpen, [this] { FileOpenExecute(); });
    commands.setHandler(TCommand::FileMerge, [this] { FileMergeExecute(); });
    commands.setHandler(TCommand::FileSave, [this] { FileSaveExecute(); });
    commands.setHandler(TCommand::FileSaveAs, [this] { FileSaveAsExecute(); });
    commands.setHandler(TCommand::FileExtract, [this] { FileExtractExecute(); });
    commands.setHandler(TCommand::FileClose, [this] { FileCloseExecute(); });
    commands.setHandler(TCommand::FilePrintSetup, [this] { FilePrintSetupExecute(); });
    commands.setHandler(TCommand::FileExit, [this] { FileExitExecute(); });
    // Queued: the menu item that asked is rebuilt by the opening.
    connect(m_recent, &TRecentFiles::openRequested, this, &TFileCommands::OpenFile,
            Qt::QueuedConnection);

    setStartFolders();

    // Files dropped anywhere on the main window.
    main.setAcceptDrops(true);
    // The filter on the main window is what turns its DragEnter and Drop events into openings, in
    // eventFilter.
    main.installEventFilter(this);
}

TFileCommands::~TFileCommands() = default;

void TFileCommands::addTo(QToolBar *toolBar)
{
    QMenu *file = m_main.commands().menu("&File");
    m_reopenMenu = new QMenu(QStringLiteral("&Reopen"), file);
    m_reopenMenu->setObjectName(QStringLiteral("ReopenMenu"));
    // Placed just before the Merge item; the File menu must already exist in the command actions.
    file->insertMenu(m_main.commands().action(TCommand::FileMerge), m_reopenMenu);

    toolBar->addAction(FileOpen);
    m_openDropDown = new QMenu(toolBar);
    m_openDropDown->setObjectName(QStringLiteral("OpenDropDown"));
    // If the toolbar's widget for Open is not a QToolButton, the drop-down menu is made but never
    // attached.
    if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(FileOpen))) {
        button->setMenu(m_openDropDown);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    toolBar->addAction(FileSave);

    // Built when shown, so that they always show the current list.
    connect(m_reopenMenu, &QMenu::aboutToShow, this,
            [this] { m_recent->fillReopenMenu(m_reopenMenu); });
    connect(m_openDropDown, &QMenu::aboutToShow, this,
            [this] { m_recent->fillDropDown(m_openDropDown); });
    // Filled once now as well, before either is first shown.
    m_recent->fillReopenMenu(m_reopenMenu);
    m_recent->fillDropDown(m_openDropDown);
}

void TFileCommands::setStartFolders()
{
    // Precedence: the documents folder, then the folder of the first recent file outside Samples,
    // then the specified folder when its use is switched on. Example: recent files Samples/a.Dgm
    // then C:/work/b.Dgm give C:/work.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    TDefaultSettings &defaults = m_main.preferences().Defaults;
    const QString samples = QDir::cleanPath(SamplesFolder());
    for (const QString &file : m_recent->files()) {
        const QString fileFolder = QDir::cleanPath(FolderOf(file));
        if (fileFolder == samples)
            continue;
        folder = fileFolder;
        if (defaults.SpecifiedFolder.empty())
            defaults.SpecifiedFolder = Utf8ToCp1252(QDir::toNativeSeparators(folder).toStdString());
        break;
    }
    if (defaults.UseSpecifiedFolder && !defaults.SpecifiedFolder.empty())
        folder = QString::fromStdString(Cp1252ToUtf8(defaults.SpecifiedFolder));
    // The open and save dialogs start from the same folder until a file is opened or saved.
    m_openFolder = m_saveFolder = folder;
}

void TFileCommands::rememberFolder(const QString &path)
{
    m_openFolder = m_saveFolder = FolderOf(path);
}

void TFileCommands::FileOpenExecute()
{
    TFileDialogRequest request;
    request.Title = QStringLiteral("Open Diagram File");
    request.Filters = kOpenFilters;
    request.Folder = m_openFolder;
    const std::optional<TFileDialogAnswer> answer = m_main.fileDialogs().runOpenDialog(request);
    if (answer)
        OpenFile(answer->Path);
}

bool TFileCommands::OpenFile(const QString &path)
{
    // False when the user cancels the save question; nothing has been read yet.
    if (!m_main.CanCloseDocument())
        return false;
    // Read aside: the open document and its windows stay until the file is in.
    TNetwork incoming;
    TOpenResult result;
    try {
        // An exception from the read is shown with OK and Help, and the current document and its
        // windows remain as they were.
        result = OpenDiagramFile(FilePath(path), TReadMode::Open, incoming, m_main.prompter(),
                                 m_main.preferences());
    } catch (const std::exception &error) {
        m_main.prompter().ask(TMessageKind::Error, CannotReadText(FilePath(path), error.what()),
                              BtnOk | BtnHelp);
        return false;
    }
    // A read that did not open leaves the document and its file name as they were.
    if (!result.Opened)
        return false;

    // The name comes from the path the read reports, made absolute, rather than from the path
    // asked for.
    const QString opened = QFileInfo(FromFilePath(result.Path)).absoluteFilePath();
    m_main.replaceDocument(std::move(incoming));
    m_main.setDocumentFileName(opened);
    // The comparison ignores case and extension, so "untitled.dgm" or "UNTITLED.DgT" is never
    // added to the recent files.
    if (QFileInfo(opened).completeBaseName().compare(QStringLiteral("Untitled"),
                                                     Qt::CaseInsensitive)
        != 0)
        m_recent->add(opened);
    rememberFolder(opened);
    m_main.RefreshCommandState();
    return true;
}

void TFileCommands::FileCloseExecute()
{
    if (!m_main.CanCloseDocument())
        return;
    m_main.clearDocument();
    m_main.resetDocumentFileName();
}

void TFileCommands::FileExitExecute()
{
    m_main.close();
}

void TFileCommands::FileNewExecute()
{
    // The save question comes first; on Cancel nothing is cleared.
    if (!CanCloseDocument())
        return;
    m_main.clearDocument();
    NewArtery(m_main.document(), m_main.preferences());
    // The new artery counts as unchanged, so closing it at once asks nothing.
    m_main.document().Modified = false;
    m_main.setDocumentFileName(QString::fromLatin1(UntitledDocumentName));
    afterStructureChange();
}

void TFileCommands::FileMergeExecute()
{
    TFileDialogRequest request;
    request.Title = QStringLiteral("Merge Diagram File");
    request.Filters = kOpenFilters;
    request.Folder = m_openFolder;
    if (const auto answer = m_main.fileDialogs().runOpenDialog(request))
        MergeFile(answer->Path);
}

bool TFileCommands::MergeFile(const QString &path)
{
    TOpenResult result;
    try {
        // The merge goes straight into the open document, with the undo list passed along.
        result = OpenDiagramFile(FilePath(path), TReadMode::Merge, m_main.document(),
                                 m_main.prompter(), m_main.preferences(), &m_main.undoList());
    } catch (const std::exception &error) {
        m_main.prompter().ask(TMessageKind::Error, CannotReadText(FilePath(path), error.what()),
                              BtnOk | BtnHelp);
    }
    // A cycle chosen from the merged file rescales the diagrams already open.
    for (TDiagramForm *form : m_main.diagramWindows().forms())
        form->Repaint();
    afterStructureChange();
    // True only if the file opened and brought at least one artery.
    return result.Opened && result.Stream.ArteriesRead > 0;
}

void TFileCommands::OpenDroppedFiles(const QStringList &paths)
{
    // An empty list or a first file that does not open stops here, so nothing is merged into the
    // old document.
    if (paths.isEmpty() || !OpenFile(paths.front()))
        return;
    for (qsizetype i = 1; i < paths.size(); ++i)
        MergeFile(paths[i]);
}

bool TFileCommands::eventFilter(QObject *watched, QEvent *event)
{
    // A drag is accepted only when it carries local files; anything else goes on to the base
    // filter.
    if (watched == &m_main && event->type() == QEvent::DragEnter) {
        auto *drag = static_cast<QDragEnterEvent *>(event);
        if (!DroppedFiles(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (watched == &m_main && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = DroppedFiles(drop->mimeData());
        if (!files.isEmpty()) {
            drop->acceptProposedAction();
            // Once the drop has finished: opening asks questions.
            QMetaObject::invokeMethod(
                this, [this, files] { OpenDroppedFiles(files); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TFileCommands::HelpSampleDiagramExecute()
{
    TFileDialogRequest request;
    request.Title = QStringLiteral("Open Diagram File");
    request.Filters = QStringList {kOpenFilters.front()};
    request.Folder = SamplesFolder();
    const auto answer = m_main.fileDialogs().runOpenDialog(request);
    if (!answer)
        return;
    // A sample does not become the place the dialogs start from.
    const QString openFolder = m_openFolder;
    const QString saveFolder = m_saveFolder;
    OpenFile(answer->Path);
    m_openFolder = openFolder;
    m_saveFolder = saveFolder;
}

bool TFileCommands::CanCloseDocument()
{
    // An empty document closes with no questions and no close check.
    if (m_main.isDocumentEmpty())
        return true;
    if (m_main.document().Modified) {
        const TAnswer answer = m_main.prompter().ask(TMessageKind::Confirmation, kSaveChangesText,
                                                     BtnYes | BtnNo | BtnCancel | BtnHelp);
        // Cancel, or Yes followed by a save that wrote nothing, keeps the document; No drops the
        // changes.
        if (answer == TAnswer::Cancel || (answer == TAnswer::Yes && !Save()))
            return false;
    }
    // The close check is asked only after the save question has let the document go.
    return !m_closeCheck || m_closeCheck();
}

QPrinter &TFileCommands::printer()
{
    // Made at high resolution on first use and kept for the life of this object, so page set-up
    // choices stay in force.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TFileCommands::FilePrintSetupExecute()
{
    QPageSetupDialog dialog(&printer(), &m_main);
    dialog.exec();
}

void TFileCommands::afterStructureChange()
{
    m_main.diagramWindows().syncWithNetwork();
    // The active subwindow is announced again, so the commands follow the windows after the sync.
    m_main.ActiveWindowChanged(m_main.mdiArea()->activeSubWindow());
}

} // namespace korva
