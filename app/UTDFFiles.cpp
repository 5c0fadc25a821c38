/*
 * Builds the UTDF files dialog: five name boxes with browse buttons laid out in kPanelOrder, an
 * auto-set check box, a volume-count date and time range, a grid option for export, and a row of
 * buttons. The constructor loads the stored names and flags from the settings and the range from
 * the main window's exchange. done() writes fileNames() and the window placement back however the
 * dialog closes. When auto-set is on, typing a name that holds its own table word renames the
 * other four boxes after it; m_settingNames keeps these programmatic edits from setting off the
 * same renaming again. Import collects the boxes and the range into a request, runs
 * ImportUtdfFiles and then shows the range that the import ended with.
 */
#include "UTDFFiles.h"

#include "FileDialogs.h"
#include "MainMDI.h"
#include "UTDFImport.h"
#include "edit/UtdfPlanTiming.h"
#include "files/UtdfSource.h"
#include "files/UtdfTable.h"
#include "model/Text1252.h"
#include "settings/SettingsEntries.h"
#include "views/HelpPages.h"
#include "views/WindowPlacement.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace korva {

namespace {

// The key under which the dialog's window placement is restored in the constructor and saved in
// done().
const QString kPlacementName = QStringLiteral("UTDFFileNames");

// The boxes from top to bottom.
constexpr int kPanelOrder[] = {UtdfLayout, UtdfLanes, UtdfTiming, UtdfPhasing, UtdfVolume};

// By table kind.
constexpr const char *kLabels[] = {"&Timing Data File", "&Phasing Data File", "La&nes Data File",
                                   "&Layout Data File", "&Volume Data File"};

// Shown as tooltip and status tip on the label, the box and the browse button of the layout row
// only.
constexpr const char *kLayoutHint =
    "The Layout file must be a .CSV file in order to include the street names";

QString KindWord(int kind)
{
    // kind indexes UtdfKindWords directly, so it must be a valid table kind. The word both forms
    // the widget names and is what auto-set looks for in a file name.
    return QString::fromLatin1(UtdfKindWords[static_cast<std::size_t>(kind)]);
}

void SetHint(QWidget *widget, const char *hint)
{
    widget->setToolTip(QString::fromLatin1(hint));
    widget->setStatusTip(QString::fromLatin1(hint));
}

} // namespace

QString AutoSetUTDFFileName(const QString &name, const QString &ownWord, const QString &otherWord)
{
    // The search starts after the last / or \, so a word in a folder name is never replaced. With
    // no separator, both lastIndexOf calls give -1 and the search starts at 0.
    const qsizetype fileStart =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype at = name.indexOf(ownWord, fileStart, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    // With name "C:/Data/Timing1.csv", ownWord "Timing" and otherWord "Volume": fileStart is 8 and
    // at is 8, giving "C:/Data/Volume1.csv". Only the first match is replaced, and the new text
    // takes otherWord's case.
    return name.left(at) + otherWord + name.mid(at + ownWord.size());
}

TUTDFFilesDlg::TUTDFFilesDlg(TKORVAMainMDI &main, QWidget *parent)
    : QDialog(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("TUTDFFilesDlg"));
    setWindowTitle(QStringLiteral("Universal Traffic Data Format (UTDF) Files"));
    SetHelpTopic(this, UtdfHelpTopic);

    m_autoSet = new QCheckBox(QStringLiteral("&Use Auto-Set for the File Names "), this);
    m_autoSet->setObjectName(QStringLiteral("UseAutoSetFileNames"));
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("FileNamePanel"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // The rows follow kPanelOrder, with layout on top, while the widget arrays stay indexed by
    // kind.
    for (int kind : kPanelOrder)
        buildFileBox(kind, grid, row++);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_autoSet);
    layout->addWidget(panel);
    buildRangeBox(layout);

    m_stiffenGrid = new QCheckBox(QStringLiteral("Export a strictly rectangular grid"), this);
    m_stiffenGrid->setObjectName(QStringLiteral("StiffenGrid"));
    SetHint(m_stiffenGrid, "Export a stiffened grid (with links forced to be N,S, E, or W)");
    layout->addWidget(m_stiffenGrid);

    m_openButton = new QPushButton(QStringLiteral("&Import"), this);
    m_openButton->setObjectName(QStringLiteral("FilesOpenBtn"));
    m_openButton->setDefault(true);
    SetHint(m_openButton, "Import Universal Traffic Data Format files");
    m_saveButton = new QPushButton(QStringLiteral("&Export"), this);
    m_saveButton->setObjectName(QStringLiteral("FilesSaveBtn"));
    SetHint(m_saveButton, "Export to Universal Traffic Data Format files");
    // The export comes with the network view; until then it cannot be chosen.
    m_saveButton->setEnabled(false);
    // The grid option only affects the export, so it is disabled together with the Export button.
    m_stiffenGrid->setEnabled(false);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseBtn"));
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HelpBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {m_openButton, m_saveButton, close, help}) {
        // Only Import is auto-default, so pressing Enter in a name box triggers Import rather than
        // whichever other button last had focus.
        button->setAutoDefault(button == m_openButton);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_openButton, &QPushButton::clicked, this, &TUTDFFilesDlg::FilesOpenBtnClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(UtdfHelpTopic); });

    const TUtdfFileNames names = main.settings().read(settings::UTDFFileNames);
    // While the stored names are filled in, the flag stays raised, so each box's textChanged
    // signal leaves the other boxes alone.
    m_settingNames = true;
    for (int kind = UtdfTiming; kind <= UtdfVolume; ++kind)
        fileBox(kind)->setText(
            QString::fromStdString(Cp1252ToUtf8(names.Names[static_cast<std::size_t>(kind)])));
    m_settingNames = false;
    m_autoSet->setChecked(names.UseAutoSetFileNames);
    m_stiffenGrid->setChecked(names.StiffenGrid);
    const TUtdfCountRange &counts = main.utdfExchange().Counts;
    // The range comes from the main window's exchange, not from the settings.
    showRange(counts.From, counts.To);

    RestoreWindowPlacement(this, main.settings(), kPlacementName);
}

void TUTDFFilesDlg::buildFileBox(int kind, QGridLayout *grid, int row)
{
    const std::size_t k = static_cast<std::size_t>(kind);
    const QString word = KindWord(kind);
    m_labels[k] = new QLabel(QString::fromLatin1(kLabels[k]), this);
    m_labels[k]->setObjectName(word + QStringLiteral("FileLabel"));
    m_files[k] = new QLineEdit(this);
    m_files[k]->setObjectName(word + QStringLiteral("File"));
    // Caps the typed name at the size that the stored TUtdfFileNames entry can hold.
    m_files[k]->setMaxLength(static_cast<int>(TUtdfFileNames::NameSize));
    m_labels[k]->setBuddy(m_files[k]);
    m_browse[k] = new QPushButton(QStringLiteral("..."), this);
    m_browse[k]->setObjectName(word + QStringLiteral("FileBtn"));
    if (kind == UtdfLayout)
        for (QWidget *widget :
             {static_cast<QWidget *>(m_labels[k]), static_cast<QWidget *>(m_files[k]),
              static_cast<QWidget *>(m_browse[k])})
            SetHint(widget, kLayoutHint);
    grid->addWidget(m_labels[k], row, 0);
    grid->addWidget(m_files[k], row, 1);
    grid->addWidget(m_browse[k], row, 2);
    // FileChange runs on every keystroke and programmatic change. FileExit runs only when editing
    // finishes, so a suffix is not appended while the user is still typing.
    connect(m_files[k], &QLineEdit::textChanged, this, [this, kind] { FileChange(kind); });
    connect(m_files[k], &QLineEdit::editingFinished, this, [this, kind] { FileExit(kind); });
    connect(m_browse[k], &QPushButton::clicked, this, [this, kind] { FileBtnClick(kind); });
}

void TUTDFFilesDlg::buildRangeBox(QVBoxLayout *layout)
{
    auto *box = new QGroupBox(QStringLiteral("Use Average of Volume Counts"), this);
    box->setObjectName(QStringLiteral("VolumeRangeBox"));
    m_fromDate = new QDateEdit(box);
    m_fromDate->setObjectName(QStringLiteral("VolumeFromDate"));
    m_fromTime = new QTimeEdit(box);
    m_fromTime->setObjectName(QStringLiteral("VolumeFromTime"));
    m_toDate = new QDateEdit(box);
    m_toDate->setObjectName(QStringLiteral("VolumeToDate"));
    m_toTime = new QTimeEdit(box);
    m_toTime->setObjectName(QStringLiteral("VolumeToTime"));
    for (QDateEdit *date : {m_fromDate, m_toDate}) {
        date->setCalendarPopup(true);
        // The earliest date allowed is day 0, which UtdfDatePart maps to 1899-12-30, so a range of
        // 0 still shows without being clamped.
        date->setMinimumDate(UtdfDatePart(0));
    }
    auto *from = new QLabel(QStringLiteral("&From"), box);
    from->setBuddy(m_fromDate);
    auto *to = new QLabel(QStringLiteral("To"), box);
    to->setBuddy(m_toDate);
    auto *grid = new QGridLayout(box);
    grid->addWidget(from, 0, 0);
    grid->addWidget(m_fromDate, 0, 1);
    grid->addWidget(m_fromTime, 0, 2);
    grid->addWidget(to, 1, 0);
    grid->addWidget(m_toDate, 1, 1);
    grid->addWidget(m_toTime, 1, 2);
    layout->addWidget(box);
}

void TUTDFFilesDlg::showRange(double from, double to)
{
    // Each date-time is split into its whole day and its time of day; for example, 45000.5 shows
    // as day 45000 counted from 1899-12-30, at 12:00:00.
    m_fromDate->setDate(UtdfDatePart(from));
    m_fromTime->setTime(UtdfTimePart(from));
    m_toDate->setDate(UtdfDatePart(to));
    m_toTime->setTime(UtdfTimePart(to));
}

TUtdfFileNames TUTDFFilesDlg::fileNames() const
{
    TUtdfFileNames names;
    for (int kind = UtdfTiming; kind <= UtdfVolume; ++kind)
        names.Names[static_cast<std::size_t>(kind)] =
            Utf8ToCp1252(fileBox(kind)->text().toStdString());
    names.UseAutoSetFileNames = m_autoSet->isChecked();
    names.StiffenGrid = m_stiffenGrid->isChecked();
    return names;
}

// Every change of a name that holds its own table word names the other
// tables after it.
void TUTDFFilesDlg::FileChange(int kind)
{
    if (m_settingNames || !m_autoSet->isChecked())
        return;
    const QString name = fileBox(kind)->text();
    // Passing the same word twice only tests whether the name holds its own word. If it does not,
    // the other boxes keep their text.
    if (AutoSetUTDFFileName(name, KindWord(kind), KindWord(kind)).isEmpty())
        return;
    m_settingNames = true;
    for (int other = UtdfTiming; other <= UtdfVolume; ++other)
        if (other != kind)
            fileBox(other)->setText(AutoSetUTDFFileName(name, KindWord(kind), KindWord(other)));
    m_settingNames = false;
}

void TUTDFFilesDlg::FileExit(int kind)
{
    QLineEdit *box = fileBox(kind);
    const QString name = box->text();
    // A suffix is added only when there is none: "Plan" becomes "Plan.CSV", "Plan.dat" is kept,
    // and an empty box stays empty.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        box->setText(name + QStringLiteral(".CSV"));
}

void TUTDFFilesDlg::FileBtnClick(int kind)
{
    const std::size_t k = static_cast<std::size_t>(kind);
    QString caption = m_labels[k]->text();
    // Drops the first shortcut marker: "&Timing Data File" becomes "Timing Data File" for the
    // title.
    caption.remove(caption.indexOf(QLatin1Char('&')), 1);
    const QFileInfo current(fileBox(kind)->text());
    TFileDialogRequest request;
    request.Title = QStringLiteral("Select UTDF ") + caption;
    request.Filters = {QStringLiteral("Comma-delimited Files (*.CSV)"),
                       QStringLiteral("Column-aligned Files (*.Dat)")};
    // Preselects the column-aligned filter (index 1) when the current name is a fixed-width UTDF
    // name, and the CSV filter otherwise.
    request.FilterIndex = IsUtdfFixedWidthName(current.fileName().toStdString()) ? 1 : 0;
    request.Folder = current.path();
    request.FileName = current.fileName();
    request.DefaultSuffix = QStringLiteral("CSV");
    // If the dialog is cancelled, the box keeps its name.
    if (const auto answer = m_main.fileDialogs().runOpenDialog(request))
        fileBox(kind)->setText(answer->Path);
}

void TUTDFFilesDlg::FilesOpenBtnClick()
{
    TUtdfImportRequest request;
    for (int kind = UtdfTiming; kind <= UtdfVolume; ++kind)
        request.Files[static_cast<std::size_t>(kind)] = fileBox(kind)->text();
    request.From = UtdfDateTime(m_fromDate->date(), m_fromTime->time());
    request.To = UtdfDateTime(m_toDate->date(), m_toTime->time());
    ImportUtdfFiles(m_main, request, this);
    // ImportUtdfFiles may have widened request.From and To to the counts found, when the user
    // chose to take them; the edits show that range.
    showRange(request.From, request.To);
}

void TUTDFFilesDlg::done(int result)
{
    // done() runs for every close, including Close, Escape and the window's close button, so names
    // and placement are saved whatever the result.
    TSettingsStore &store = m_main.settings();
    store.write(settings::UTDFFileNames, fileNames());
    SaveWindowPlacement(this, store, kPlacementName);
    QDialog::done(result);
}

} // namespace korva
