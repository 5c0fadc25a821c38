#pragma once

// The open and save dialogs of the file commands. The commands ask through
// this interface, so that tests can answer in the dialogs' place.

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace korva {

struct TFileDialogRequest
{
    QString Title;
    QStringList Filters; // "Diagram files (*.Dgm)", ...
    int FilterIndex = 0; // the filter chosen at first
    QString Folder; // where the dialog starts
    QString FileName; // the name it proposes (without folder)
    QString DefaultSuffix; // added to a name typed without one ("Dgm")
    int HelpTopic = 0; // the page F1 shows, none for 0
};

struct TFileDialogAnswer
{
    QString Path;
    int FilterIndex = 0; // the filter chosen last
};

class TFileDialogs
{
public:
    virtual ~TFileDialogs() = default;
    // Nothing when the dialog was cancelled.
    virtual std::optional<TFileDialogAnswer> runOpenDialog(const TFileDialogRequest &request) = 0;
    virtual std::optional<TFileDialogAnswer> runSaveDialog(const TFileDialogRequest &request) = 0;
};

// The toolkit's file dialogs.
class TQtFileDialogs : public TFileDialogs
{
public:
    explicit TQtFileDialogs(QWidget *parent);

    std::optional<TFileDialogAnswer> runOpenDialog(const TFileDialogRequest &request) override;
    std::optional<TFileDialogAnswer> runSaveDialog(const TFileDialogRequest &request) override;

private:
    QWidget *m_parent;
};

// A file dialog set up as requested.
std::unique_ptr<QFileDialog> MakeFileDialog(const TFileDialogRequest &request,
                                            QFileDialog::AcceptMode mode, QWidget *parent);

} // namespace korva
