/*
 * Lets the user pick the arteries that go to output. The dialog shows one checkable line per
 * diagram name with its initial check, and Select All and Clear All set every line.
 * ChooseArteriesForPrinting builds the names and default checks from the document and shows the
 * dialog only when there is more than one artery. It returns the checked arteries in document
 * order.
 */
#include "ChooseDgmDlg.h"

#include "Diagram.h"
#include "MainMDI.h"
#include "model/Text1252.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korva {

TChooseDgmDlg::TChooseDgmDlg(const QStringList &names, const std::vector<bool> &checked,
                             TOutputPurpose purpose, QWidget *parent)
    : QDialog(parent)
    , m_purpose(purpose)
{
    setObjectName(QStringLiteral("TChooseDgmDlg"));
    setWindowTitle(QStringLiteral("Select Diagram/Arteries for Printing"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("DiagramList"));
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto *item = new QListWidgetItem(names[i], m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // If the checked vector is shorter than the names, the remaining lines start unchecked.
        const bool on = static_cast<std::size_t>(i) < checked.size() && checked[i];
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    auto *label = new QLabel(QStringLiteral("&Include Diagram/Arteries:"), this);
    label->setBuddy(m_list);

    auto *selectAll = new QPushButton(QStringLiteral("&Select All"), this);
    auto *clearAll = new QPushButton(QStringLiteral("&Clear All"), this);
    connect(selectAll, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(clearAll, &QPushButton::clicked, this, [this] { checkAll(false); });
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *choices = new QHBoxLayout;
    choices->addWidget(selectAll);
    choices->addWidget(clearAll);
    choices->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addLayout(choices);
    layout->addWidget(buttons);
}

std::vector<bool> TChooseDgmDlg::checked() const
{
    std::vector<bool> checks;
    // There is one entry per list line, in list order, so indexes match the names given to the
    // constructor.
    for (int i = 0; i < m_list->count(); ++i)
        checks.push_back(m_list->item(i)->checkState() == Qt::Checked);
    return checks;
}

void TChooseDgmDlg::checkAll(bool on)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool ChooseArteriesForPrinting(TKORVAMainMDI &main, const TDiagramForm *window,
                               TOutputPurpose purpose, std::vector<TDiagramArterial *> &marked)
{
    marked.clear();
    // An empty document returns false, with marked already cleared.
    if (main.isDocumentEmpty())
        return false;
    const auto &arteries = main.document().arteries();
    std::vector<bool> checks;
    QStringList names;
    for (const auto &artery : arteries) {
        // A line starts checked when there is a single artery, when no window is given, or when it
        // is the window's own artery. For example, three arteries with a window on the second give
        // false, true, false.
        checks.push_back(arteries.size() == 1 || !window || &window->artery() == artery.get());
        // Diagram names are held as Windows-1252 text and converted to UTF-8 for display.
        names << QString::fromStdString(Cp1252ToUtf8(artery->ArterialParms.DiagramName));
    }
    // With a single artery the dialog is skipped, and that artery is marked.
    if (arteries.size() > 1) {
        TChooseDgmDlg dialog(names, checks, purpose, &main);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The dialog's checks replace the defaults; it has one line per artery, so the indexes
        // still match.
        checks = dialog.checked();
    }
    for (std::size_t i = 0; i < arteries.size(); ++i) {
        if (checks[i])
            marked.push_back(arteries[i].get());
    }
    // True only when at least one artery ended up checked.
    return !marked.empty();
}

} // namespace korva
