/*
 * Builds QFileDialogs from a TFileDialogRequest and runs them modally for TQtFileDialogs. They
 * give back the first selected path and the index of the last chosen filter in the request's list.
 * Open mode accepts only an existing file, save mode any name. Choosing another filter sets the
 * default suffix from the filter text.
 */
#include "FileDialogs.h"

#include "views/HelpPages.h"

#include <QDir>
#include <QRegularExpression>

namespace korva {

namespace {

std::optional<TFileDialogAnswer> Run(QFileDialog &dialog, const QStringList &filters)
{
    // A rejected dialog, or one accepted with no selection, gives no answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    TFileDialogAnswer answer;
    answer.Path = dialog.selectedFiles().constFirst();
    // indexOf gives -1 when the selected filter is not one of the request's; callers must check
    // the range.
    answer.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    return answer;
}

} // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(const TFileDialogRequest &request,
                                            QFileDialog::AcceptMode mode, QWidget *parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.Title, request.Folder);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog->setNameFilters(request.Filters);
    // An index outside the list leaves the filter the dialog picks by itself.
    if (request.FilterIndex >= 0 && request.FilterIndex < request.Filters.size())
        dialog->selectNameFilter(request.Filters[request.FilterIndex]);
    dialog->setDefaultSuffix(request.DefaultSuffix);
    if (request.HelpTopic > 0)
        SetHelpTopic(dialog.get(), request.HelpTopic);
    // A name typed without extension takes that of the kind chosen.
    QFileDialog *shown = dialog.get();
    QObject::connect(shown, &QFileDialog::filterSelected, shown, [shown](const QString &filter) {
        // Takes the word after "(*.": "Diagram Files (*.Dgm)" gives "Dgm"; a filter without that
        // pattern leaves the suffix as it was.
        static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)"));
        const QRegularExpressionMatch match = pattern.match(filter);
        if (match.hasMatch())
            shown->setDefaultSuffix(match.captured(1));
    });
    if (!request.FileName.isEmpty())
        dialog->selectFile(QDir(request.Folder).filePath(request.FileName));
    return dialog;
}

TQtFileDialogs::TQtFileDialogs(QWidget *parent)
    : m_parent(parent)
{ }

std::optional<TFileDialogAnswer> TQtFileDialogs::runOpenDialog(const TFileDialogRequest &request)
{
    const auto dialog = MakeFileDialog(request, QFileDialog::AcceptOpen, m_parent);
    // The dialog is destroyed when this returns, through its unique_ptr.
    return Run(*dialog, request.Filters);
}

std::optional<TFileDialogAnswer> TQtFileDialogs::runSaveDialog(const TFileDialogRequest &request)
{
    const auto dialog = MakeFileDialog(request, QFileDialog::AcceptSave, m_parent);
    return Run(*dialog, request.Filters);
}

} // namespace korva
