// The saving half of the File menu: save, save as in each kind of file, and
// extract (one artery alone).

#include "Diagram.h"
#include "DiagramPictures.h"
#include "FileCommands.h"
#include "FileDialogs.h"
#include "FilePaths.h"
#include "MainMDI.h"
#include "edit/UndoList.h"
#include "files/DiagramFile.h"
#include "model/LinkSlots.h"
#include "model/Text1252.h"

#include <exception>
#include <iterator>

namespace korva {

enum class TSaveWriter { Diagram, Bitmap, Picture };

// A kind of file the save dialog offers, by the filter chosen.
struct TSaveKind
{
    const char *Filter;
    const char *Suffix;
    TSaveWriter Writer;
    int Version; // of a diagram file
};

namespace {

// The dialog's filter index is the index into this array, so order matters: 1, the current diagram
// version, is the default. The last two share the Dgm suffix and differ only in the version
// written.
constexpr TSaveKind kSaveKinds[] = {
    {"Bitmap Files (*.png)", "png", TSaveWriter::Bitmap, 0},
    {"Diagram Files (*.Dgm)", "Dgm", TSaveWriter::Diagram, CurrentDiagramVersion},
    {"Picture Files (*.svg)", "svg", TSaveWriter::Picture, 0},
    {"KORVA 5.0 Diagram Files (*.Dgm)", "Dgm", TSaveWriter::Diagram, 12},
    {"KORVA 4.0 Diagram Files (*.Dgm)", "Dgm", TSaveWriter::Diagram, 11},
};
constexpr int kDefaultSaveKind = 1;

// Same order as kSaveKinds, so the answer's FilterIndex maps straight back to a kind.
QStringList SaveFilters()
{
    QStringList filters;
    for (const TSaveKind &kind : kSaveKinds)
        filters << QString::fromLatin1(kind.Filter);
    return filters;
}

// The name with the kind's extension: added when it has none, put in place
// of the extension of another kind.
QString WithSuffix(const QString &path, const TSaveKind &kind)
{
    // Examples for kind Dgm: "plan" becomes "plan.Dgm", "plan.png" becomes "plan.Dgm", "plan.txt"
    // stays as it is, and "plan.DGM" is kept (the match ignores case).
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString wanted = QString::fromLatin1(kind.Suffix);
    if (suffix.compare(wanted, Qt::CaseInsensitive) == 0)
        return path;
    const bool another = std::any_of(
        std::begin(kSaveKinds), std::end(kSaveKinds), [&suffix](const TSaveKind &other) {
            return suffix.compare(QString::fromLatin1(other.Suffix), Qt::CaseInsensitive) == 0;
        });
    if (!suffix.isEmpty() && !another)
        return path;
    // The old extension and its dot are cut off before the new one is added.
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return base + QLatin1Char('.') + wanted;
}

} // namespace

void TFileCommands::FileSaveExecute()
{
    Save();
}

void TFileCommands::FileSaveAsExecute()
{
    SaveAs();
}

bool TFileCommands::Save()
{
    // An empty document has nothing to write and counts as saved, so closing goes on.
    if (m_main.isDocumentEmpty())
        return true;
    // The untitled name means the document has never been saved, so a name is asked for.
    if (m_main.documentFileName() == QLatin1String(UntitledDocumentName))
        return SaveAs();
    return writeDocument(m_main.documentFileName(), CurrentDiagramVersion);
}

bool TFileCommands::SaveAs()
{
    QString path;
    const TSaveKind *kind = nullptr;
    if (!runSaveDialog(QStringLiteral("Save Diagram File"),
                       QFileInfo(m_main.documentFileName()).completeBaseName(), path, kind))
        return false;
    if (kind->Writer != TSaveWriter::Diagram) {
        // A picture is written beside the document, which stays unsaved.
        writePicture(*kind, path, m_main.CurrentArteryWindow(false));
        // False, so a close that waited on this save does not go ahead.
        return false;
    }
    // Older kinds write the version they were chosen with, and the document then takes that path
    // as its name.
    if (!writeDocument(path, kind->Version))
        return false;
    // Only a diagram file becomes the document's file.
    m_main.setDocumentFileName(path);
    rememberFolder(path);
    return true;
}

void TFileCommands::FileExtractExecute()
{
    TDiagramForm *form = m_main.CurrentArteryWindow(false);
    if (!form)
        return;
    const QString name =
        QString::fromStdString(Cp1252ToUtf8(form->artery().ArterialParms.DiagramName));
    QString path;
    const TSaveKind *kind = nullptr;
    if (runSaveDialog(QStringLiteral("Save Selected Diagram/Artery"), name, path, kind))
        writeKind(*kind, path, form);
}

bool TFileCommands::runSaveDialog(const QString &title, const QString &fileName, QString &path,
                                  const TSaveKind *&kind)
{
    const QString current = m_main.documentFileName();
    const bool named = current != QLatin1String(UntitledDocumentName);

    TFileDialogRequest request;
    request.Title = title;
    request.Filters = SaveFilters();
    request.FilterIndex = kDefaultSaveKind;
    // A named document saves beside its file; an untitled one uses the remembered save folder.
    request.Folder = named ? FolderOf(current) : m_saveFolder;
    request.FileName = fileName;
    request.DefaultSuffix = QString::fromLatin1(kSaveKinds[kDefaultSaveKind].Suffix);
    const std::optional<TFileDialogAnswer> answer = m_main.fileDialogs().runSaveDialog(request);
    if (!answer)
        return false;
    // A -1 or out-of-range index falls back to the default kind.
    const int index = answer->FilterIndex >= 0 && answer->FilterIndex < std::ssize(kSaveKinds)
        ? answer->FilterIndex
        : kDefaultSaveKind;
    kind = &kSaveKinds[index];
    path = WithSuffix(QFileInfo(answer->Path).absoluteFilePath(), *kind);
    return true;
}

bool TFileCommands::writeKind(const TSaveKind &kind, const QString &path, TDiagramForm *onlyForm)
{
    // The diagram branch dereferences onlyForm, so it needs a window; FileExtract passes one it
    // has checked.
    if (kind.Writer != TSaveWriter::Diagram)
        return writePicture(kind, path, onlyForm);
    TDiagramArterial &artery = onlyForm->artery();
    // The artery keeps only its own links in a file of its own.
    const TSavedLinks saved = PrepareStandAloneArtery(m_main.document(), artery);
    const bool written = writeDocument(path, kind.Version, &artery);
    // The links are restored whether or not the write succeeded; no exception escapes
    // writeDocument, which catches std::exception.
    RestoreLinks(artery, saved);
    return written;
}

bool TFileCommands::writeDocument(const QString &path, int version,
                                  const TDiagramArterial *onlyArtery)
{
    // Edits still held in the windows are put into the document before writing.
    m_main.refreshDocumentFromWindows();
    // Once saved, the bottom of the undo history no longer matches the file.
    if (version == CurrentDiagramVersion && !onlyArtery)
        m_main.undoList().SetBottomSaved(false);
    TSaveResult result;
    try {
        result = SaveDiagramFile(FilePath(path), m_main.document(), version, m_main.prompter(),
                                 onlyArtery);
    } catch (const std::exception &error) {
        // The exception text becomes the reported reason, and Saved stays as the result was built.
        result.Error = error.what();
    }
    // A failed save with no error text is not reported here.
    if (!result.Saved && !result.Error.empty())
        reportSaveFailure(path, result.Error);
    m_main.RefreshCommandState();
    return result.Saved;
}

bool TFileCommands::writePicture(const TSaveKind &kind, const QString &path, TDiagramForm *form)
{
    // Without a window there is nothing to draw; false, with no message.
    if (!form)
        return false;
    const QString error = kind.Writer == TSaveWriter::Picture
        ? SaveDiagramPicture(path, *form, m_main.document(), m_main.preferences())
        : SaveDiagramBitmap(path, *form, m_main.document(), m_main.preferences());
    if (!error.isEmpty())
        reportSaveFailure(path, error.toStdString());
    return error.isEmpty();
}

void TFileCommands::reportSaveFailure(const QString &path, const std::string &reason)
{
    m_main.prompter().ask(TMessageKind::Error, CannotSaveText(FilePath(path), reason),
                          BtnOk | BtnHelp);
}

} // namespace korva
