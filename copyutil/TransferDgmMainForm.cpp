/*
 * A dialog that copies chosen intersection parameters from one diagram file into another. The
 * constructor reads the unit, default, layout and desktop preferences and the first recent file,
 * builds the widgets, applies the drive rule and sets the Copy button's state. Checking a header
 * item in the list sets every item of its group, with m_settingGroup keeping the nested
 * itemChanged signals from spreading again. The Copy button is enabled only when a non-header item
 * is checked and both boxes name existing files. Copy hands both paths, the selection and the
 * drive rule to CopyParameters under a wait cursor, with a prompter that drops the cursor while it
 * asks.
 */
#include "TransferDgmMainForm.h"

#include "model/HelpTopics.h"
#include "settings/SettingsEntries.h"
#include "views/DriveRuleWidgets.h"
#include "views/HelpPages.h"
#include "views/MessagePrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace korva {

namespace {

// Passed to setMaxLength, so a file box never holds more than 260 characters.
constexpr int kMaxFileNameLength = 260;

// The label is taken as Latin-1 bytes with an explicit length, so the view need not end in a null
// character.
QString ItemText(int position)
{
    const std::string_view text = ParameterItemText(position);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The wait cursor for as long as it lives.
class TWaitCursor
{
public:
    // Override cursors stack in Qt, so each set here is paired with the restore in the destructor,
    // which also runs if the copy throws.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Questions asked during the wait are answered with the ordinary cursor.
class TPromptWithoutWait : public TPrompter
{
public:
    explicit TPromptWithoutWait(TPrompter &inner)
        : m_inner(inner)
    { }

    // Restoring before the question and setting again after leaves the override stack as deep as
    // before, so TWaitCursor's restore still removes its own entry.
    TAnswer ask(TMessageKind kind, const std::string &text, unsigned buttons,
                int helpTopic) override
    {
        QApplication::restoreOverrideCursor();
        const TAnswer answer = m_inner.ask(kind, text, buttons, helpTopic);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return answer;
    }
    int choose(const TChoice &choice) override
    {
        QApplication::restoreOverrideCursor();
        const int answer = m_inner.choose(choice);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return answer;
    }

private:
    // The inner prompter must outlive this wrapper; in DoTransferBtnClick it is *m_prompter, while
    // the wrapper is local to that call.
    TPrompter &m_inner;
};

} // namespace

TTransferDgmForm::TTransferDgmForm(const TSettingsStore &settings, QWidget *parent)
    : QDialog(parent)
    , m_messagePrompter(std::make_unique<TMessagePrompter>(this, QStringLiteral("Copy Dgm")))
    , m_prompter(m_messagePrompter.get())
{
    m_prefs.Units = settings.read(settings::UnitsOfMeasure);
    m_prefs.Defaults = settings.read(settings::Defaults);
    m_prefs.Layout = settings.read(settings::Layout);
    m_prefs.Desktop = settings.read(settings::Desktop);
    // With no recent files, value(0) gives an empty string, and browsing then starts from an empty
    // path.
    m_recentFile = settings.recentFiles().value(0);

    buildWindow();
    ApplyDriveRule(this, m_prefs.Layout.DriveRule);
    // This must follow buildWindow, because the button and file boxes are null until then.
    UpdateTransferBtn();
}

TTransferDgmForm::~TTransferDgmForm() = default;

void TTransferDgmForm::setPrompter(TPrompter *prompter)
{
    // Passing null returns to the dialog's own message boxes.
    m_prompter = prompter ? prompter : m_messagePrompter.get();
}

QLineEdit *TTransferDgmForm::fileBox()
{
    auto *box = new QLineEdit;
    box->setMaxLength(kMaxFileNameLength);
    // The lambda captures the box itself, so each box adds its own suffix when editing ends.
    connect(box, &QLineEdit::editingFinished, this, [this, box] { FileExit(box); });
    connect(box, &QLineEdit::textChanged, this, &TTransferDgmForm::UpdateTransferBtn);
    return box;
}

void TTransferDgmForm::buildWindow()
{
    setWindowTitle(QStringLiteral("Copy Korvara 6.0 Intersection Parameters"));
    auto *heading = new QLabel(QStringLiteral("Copy Selected Korvara 6.0 Intersection Parameters"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    auto *files = new QGridLayout;
    const QString labels[] = {QStringLiteral("&From Diagram File:"),
                              QStringLiteral("&To Diagram File:")};
    // Pointers to the member pointers let one loop fill FromFile and ToFile for rows 0 and 1; the
    // browse array below does the same for the buttons.
    QLineEdit **boxes[] = {&FromFile, &ToFile};
    QPushButton **browse[] = {&FromBrowseBtn, &ToBrowseBtn};
    for (int row = 0; row < 2; ++row) {
        auto *label = new QLabel(labels[row]);
        *boxes[row] = fileBox();
        label->setBuddy(*boxes[row]);
        *browse[row] = new QPushButton(QStringLiteral("..."));
        QLineEdit *box = *boxes[row];
        // The label is copied into the lambda because the labels array is local to buildWindow and
        // is gone once the button is clicked.
        const QString title = labels[row];
        connect(*browse[row], &QPushButton::clicked, this,
                [this, box, title] { BrowseClick(box, title); });
        files->addWidget(label, row, 0);
        files->addWidget(box, row, 1);
        files->addWidget(*browse[row], row, 2);
    }
    FromFile->setObjectName(QStringLiteral("FromFile"));
    ToFile->setObjectName(QStringLiteral("ToFile"));

    auto *listLabel = new QLabel(QStringLiteral("&Selected Parameters:"));
    SelectedParametersCheckListBox = new QListWidget;
    SelectedParametersCheckListBox->setObjectName(QStringLiteral("SelectedParametersCheckListBox"));
    listLabel->setBuddy(SelectedParametersCheckListBox);
    // Row i holds parameter item i; selection() and SelectedParametersClickCheck rely on this, so
    // the list must not be sorted or reordered.
    for (int i = 0; i < ParameterItemCount; ++i) {
        auto *item = new QListWidgetItem(ItemText(i), SelectedParametersCheckListBox);
        // Without ItemIsSelectable, a click only toggles the check box.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        if (IsParameterHeader(i))
            item->setFont(bold);
    }
    // Connected after the items are filled, so setting their first check states calls no handler.
    connect(SelectedParametersCheckListBox, &QListWidget::itemChanged, this,
            &TTransferDgmForm::SelectedParametersClickCheck);

    CheckAllBtn = new QPushButton(QStringLiteral("&Check All"));
    ClearAllBtn = new QPushButton(QStringLiteral("Clear &All"));
    DoTransferBtn = new QPushButton(QStringLiteral("Copy"));
    DoTransferBtn->setObjectName(QStringLiteral("DoTransferBtn"));
    DoTransferBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    HelpBtn = new QPushButton(QStringLiteral("Help"));
    HelpBtn->setEnabled(HelpAvailable()); // the pages are installed beside the program
    connect(CheckAllBtn, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(ClearAllBtn, &QPushButton::clicked, this, [this] { CheckAll(false); });
    connect(DoTransferBtn, &QPushButton::clicked, this, &TTransferDgmForm::DoTransferBtnClick);
    // reject ends the dialog, and in KorvaCopy the finished signal then quits the application.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this,
            [] { ShowHelpPage(help::page::KorvaCopy); });

    auto *checks = new QHBoxLayout;
    checks->addWidget(CheckAllBtn);
    checks->addWidget(ClearAllBtn);
    checks->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {DoTransferBtn, CancelBtn, HelpBtn})
        buttons->addWidget(button);

    auto *column = new QVBoxLayout(this);
    column->addWidget(heading);
    column->addLayout(files);
    column->addWidget(listLabel);
    // Stretch factor 1 gives the list all the extra height when the window grows.
    column->addWidget(SelectedParametersCheckListBox, 1);
    column->addLayout(checks);
    column->addLayout(buttons);
    resize(560, 520);
}

// Header rows never enter the selection. For example, with header 0 and items 1 and 2 checked,
// only bits 1 and 2 are set.
TParameterSelection TTransferDgmForm::selection() const
{
    TParameterSelection items;
    for (int i = 0; i < ParameterItemCount; ++i)
        if (!IsParameterHeader(i)
            && SelectedParametersCheckListBox->item(i)->checkState() == Qt::Checked)
            items.set(static_cast<std::size_t>(i));
    return items;
}

QString TTransferDgmForm::browseStart(QLineEdit *box) const
{
    // An empty box starts the file dialog at the most recent file; otherwise it starts at the
    // typed name.
    return box->text().isEmpty() ? m_recentFile : box->text();
}

void TTransferDgmForm::FileExit(QLineEdit *box)
{
    const QString text = box->text();
    // ".Dgm" is added only when the name has no suffix: "plan" becomes "plan.Dgm", while
    // "plan.txt" and an empty box stay as they are.
    if (!text.isEmpty() && QFileInfo(text).suffix().isEmpty())
        box->setText(text + QStringLiteral(".Dgm"));
}

void TTransferDgmForm::BrowseClick(QLineEdit *box, const QString &label)
{
    const QFileInfo start(browseStart(box));
    // The '&' shortcut marker is removed, so "&From Diagram File:" gives the title "Select From
    // Diagram File:".
    QFileDialog dialog(this, QStringLiteral("Select ") + QString(label).remove(QLatin1Char('&')),
                       start.absolutePath(), QStringLiteral("Korvara 6.0 (*.Dgm)"));
    // Only an existing file can be chosen, which matches the isFile test that enables Copy.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("Dgm"));
    dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    box->setText(dialog.selectedFiles().constFirst());
    // A chosen name gets the same suffix rule as a typed one.
    FileExit(box);
}

void TTransferDgmForm::SelectedParametersClickCheck(QListWidgetItem *item)
{
    const int position = SelectedParametersCheckListBox->row(item);
    // Setting the group's states raises itemChanged again for each member; the flag makes those
    // nested calls skip the group step, so a header inside a group cannot start another pass.
    if (!m_settingGroup && IsParameterHeader(position)) {
        m_settingGroup = true;
        for (int i : ParameterGroup(position))
            SelectedParametersCheckListBox->item(i)->setCheckState(item->checkState());
        m_settingGroup = false;
    }
    UpdateTransferBtn();
}

// Headers are set too, but the flag keeps each of them from setting its group again. The scroll
// position is kept and put back so the view stays where it was.
void TTransferDgmForm::CheckAll(bool checked)
{
    QScrollBar *scroll = SelectedParametersCheckListBox->verticalScrollBar();
    const int position = scroll->value();
    m_settingGroup = true;
    for (int i = 0; i < ParameterItemCount; ++i)
        SelectedParametersCheckListBox->item(i)->setCheckState(checked ? Qt::Checked
                                                                       : Qt::Unchecked);
    m_settingGroup = false;
    scroll->setValue(position);
    UpdateTransferBtn();
}

void TTransferDgmForm::UpdateTransferBtn()
{
    if (!DoTransferBtn)
        return;
    // isFile needs an existing file, so the target must already exist; a name for a new file
    // leaves Copy disabled.
    DoTransferBtn->setEnabled(selection().any() && QFileInfo(FromFile->text()).isFile()
                              && QFileInfo(ToFile->text()).isFile());
}

void TTransferDgmForm::DoTransferBtnClick()
{
    TWaitCursor wait;
    TPromptWithoutWait prompter(*m_prompter);
    // The paths are converted with toStdString, which encodes them as UTF-8.
    CopyParameters(FromFile->text().toStdString(), ToFile->text().toStdString(), selection(),
                   prompter, m_prefs.Layout.DriveRule);
}

} // namespace korva
