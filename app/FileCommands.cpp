#include "FileCommands.h"

#include "CommandActions.h"
#include "FileDialogs.h"
#include "MainMDI.h"
#include "RecentFiles.h"
#include "edit/UndoList.h"
#include "files/DiagramFile.h"
#include "model/Text1252.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <exception>

namespace korva {

namespace {

const QStringList kOpenFilters = {
    QStringLiteral("Diagram files (*.Dgm)"),
    QStringLiteral("AAP files (*.AAP)"),
    QStringLiteral("Diagram text files (*.DgT)"),
};

// The kinds of file "Save As" writes, by the filter chosen.
struct TSaveKind
{
    const char *Filter;
    int Version;
};

constexpr TSaveKind kSaveKinds[] = {
    {"Diagram Files (*.Dgm)", CurrentDiagramVersion},
    {"KORVA 5.0 Diagram Files (*.Dgm)", 12},
    {"KORVA 4.0 Diagram Files (*.Dgm)", 11},
};
constexpr int kDefaultSaveKind = 0;

QStringList SaveFilters()
{
    QStringList filters;
    for (const TSaveKind &kind : kSaveKinds)
        filters << QString::fromLatin1(kind.Filter);
    return filters;
}

std::filesystem::path FilePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString FromFilePath(const std::filesystem::path &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString FolderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// The samples shipped with the program.
QString SamplesFolder()
{
    return QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("Samples"));
}

} // namespace

TFileCommands::TFileCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
    , m_recent(new TRecentFiles(main.settings(), this))
{
    TCommandActions &commands = main.commands();
    FileOpen = commands.action(TCommand::FileOpen);
    FileOpen->setIcon(main.style()->standardIcon(QStyle::SP_DialogOpenButton));
    FileSave = commands.action(TCommand::FileSave);
    FileSave->setIcon(main.style()->standardIcon(QStyle::SP_DialogSaveButton));
    FileSaveAs = commands.action(TCommand::FileSaveAs);
    FileClose = commands.action(TCommand::FileClose);
    FileExit = commands.action(TCommand::FileExit);

    commands.setHandler(TCommand::FileOpen, [this] { FileOpenExecute(); });
    commands.setHandler(TCommand::FileSave, [this] { FileSaveExecute(); });
    commands.setHandler(TCommand::FileSaveAs, [this] { FileSaveAsExecute(); });
    commands.setHandler(TCommand::FileClose, [this] { FileCloseExecute(); });
    commands.setHandler(TCommand::FileExit, [this] { FileExitExecute(); });
    // Queued: the menu item that asked is rebuilt by the opening.
    connect(m_recent, &TRecentFiles::openRequested, this, &TFileCommands::OpenFile,
            Qt::QueuedConnection);

    setStartFolders();
}

void TFileCommands::addTo(QToolBar *toolBar)
{
    QMenu *file = m_main.commands().menu("&File");
    m_reopenMenu = new QMenu(QStringLiteral("&Reopen"), file);
    m_reopenMenu->setObjectName(QStringLiteral("ReopenMenu"));
    file->insertMenu(m_main.commands().action(TCommand::FileMerge), m_reopenMenu);

    toolBar->addAction(FileOpen);
    m_openDropDown = new QMenu(toolBar);
    m_openDropDown->setObjectName(QStringLiteral("OpenDropDown"));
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
    m_recent->fillReopenMenu(m_reopenMenu);
    m_recent->fillDropDown(m_openDropDown);
}

void TFileCommands::setStartFolders()
{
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
    if (!m_main.CanCloseDocument())
        return false;
    // Read aside: the open document and its windows stay until the file is in.
    TNetwork incoming;
    TOpenResult result;
    try {
        result = OpenDiagramFile(FilePath(path), TReadMode::Open, incoming, m_main.prompter(),
                                 m_main.preferences());
    } catch (const std::exception &error) {
        m_main.prompter().ask(TMessageKind::Error, CannotReadText(FilePath(path), error.what()),
                              BtnOk | BtnHelp);
        return false;
    }
    if (!result.Opened)
        return false;

    const QString opened = QFileInfo(FromFilePath(result.Path)).absoluteFilePath();
    m_main.replaceDocument(std::move(incoming));
    m_main.setDocumentFileName(opened);
    if (QFileInfo(opened).completeBaseName().compare(QStringLiteral("Untitled"),
                                                     Qt::CaseInsensitive)
        != 0)
        m_recent->add(opened);
    rememberFolder(opened);
    m_main.RefreshCommandState();
    return true;
}

void TFileCommands::FileSaveExecute()
{
    Save();
}

bool TFileCommands::Save()
{
    if (m_main.isDocumentEmpty())
        return true;
    if (m_main.documentFileName() == QLatin1String(UntitledDocumentName))
        return SaveAs();
    return writeDocument(m_main.documentFileName(), CurrentDiagramVersion);
}

void TFileCommands::FileSaveAsExecute()
{
    SaveAs();
}

bool TFileCommands::SaveAs()
{
    const QString current = m_main.documentFileName();
    const bool named = current != QLatin1String(UntitledDocumentName);

    TFileDialogRequest request;
    request.Title = QStringLiteral("Save Diagram File");
    request.Filters = SaveFilters();
    request.FilterIndex = kDefaultSaveKind;
    request.Folder = named ? FolderOf(current) : m_saveFolder;
    request.FileName = QFileInfo(current).completeBaseName();
    request.DefaultSuffix = QStringLiteral("Dgm");
    const std::optional<TFileDialogAnswer> answer = m_main.fileDialogs().runSaveDialog(request);
    if (!answer)
        return false;

    const int kind = answer->FilterIndex >= 0 && answer->FilterIndex < std::ssize(kSaveKinds)
        ? answer->FilterIndex
        : kDefaultSaveKind;
    QString path = QFileInfo(answer->Path).absoluteFilePath();
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".Dgm");
    if (!writeDocument(path, kSaveKinds[kind].Version))
        return false;
    m_main.setDocumentFileName(path);
    rememberFolder(path);
    return true;
}

bool TFileCommands::writeDocument(const QString &path, int version)
{
    m_main.refreshDocumentFromWindows();
    // Once saved, the bottom of the undo history no longer matches the file.
    if (version == CurrentDiagramVersion)
        m_main.undoList().SetBottomSaved(false);
    TSaveResult result;
    try {
        result = SaveDiagramFile(FilePath(path), m_main.document(), version, m_main.prompter());
    } catch (const std::exception &error) {
        result.Error = error.what();
    }
    if (!result.Saved && !result.Error.empty())
        m_main.prompter().ask(TMessageKind::Error, CannotSaveText(FilePath(path), result.Error),
                              BtnOk | BtnHelp);
    m_main.RefreshCommandState();
    return result.Saved;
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

} // namespace korva
