/*
 * Builds the shared dialog for choosing trips: a tree of checkable rows, three check buttons, a
 * slot for a subclass's controls, a result line and OK/Cancel. A subclass calls setColumns, then
 * addRow once per row; each row carries its entry number under EntryRole on column 0 and a sort
 * key under SortRole on every column, and addRow records the entry's log in m_entryLogs. Check
 * changes pass through rowChanged into the program-wide TripSelectionFlags, so the next dialog
 * starts with the same logs checked. Every change ends in refreshResult, which asks the virtual
 * resultCaption and resultText for the result line and enables OK only while a row is checked. The
 * window placement and the options are read in the constructor and written back in done.
 */
#include "TripSelectionForm.h"

#include "ColorRegions.h"
#include "settings/SettingsEntries.h"
#include "settings/SettingsStore.h"
#include "views/HelpPages.h"
#include "views/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korva {

namespace {

const QString PlacementName = QStringLiteral("TripLogList");
// Both roles live on column 0, so they must stay distinct values.
constexpr int EntryRole = Qt::UserRole;
constexpr int SortRole = Qt::UserRole + 1;

// Orders by the sort keys the rows were given.
class TSortedRow : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // QTreeWidget::sortItems calls this. It compares only the SortRole keys of the column being
    // sorted. Keys that QVariant cannot order against each other give Unordered, not Less, so such
    // rows count as equal.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        // An item not yet in a tree falls back to column 0.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return QVariant::compare(data(column, SortRole), other.data(column, SortRole))
            == QPartialOrdering::Less;
    }
};

} // namespace

// A log with no entry counts as checked. A false value is returned only after setSelected(log,
// false).
bool TTripSelectionFlags::selected(const TTripLog *log) const
{
    const auto found = m_flags.find(log);
    return found == m_flags.end() || found->second;
}

void TTripSelectionFlags::setSelected(const TTripLog *log, bool on)
{
    // operator[] inserts the log the first time and overwrites its value afterwards.
    m_flags[log] = on;
}

void TTripSelectionFlags::retain(const TTripLogCollection &logs)
{
    std::erase_if(m_flags, [&logs](const auto &entry) { return !logs.indexOf(entry.first); });
}

TTripSelectionFlags &TripSelectionFlags()
{
    // A function-local static: one set is created on the first call and shared by every dialog
    // until the program ends.
    static TTripSelectionFlags flags;
    return flags;
}

TTripSelectionForm::TTripSelectionForm(TSettingsStore &store, const TDiagramColors &colors,
                                       QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_colors(colors)
    , m_options(store.read(settings::TravelTimeAndDelayOptions))
{
    m_tableLabel = new QLabel(this);
    m_tableLabel->setObjectName(QStringLiteral("TableLabel"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("TripList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->header()->setSectionsClickable(true);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &TTripSelectionForm::sortBy);
    // itemChanged also fires for the foreground and sort data that addRow sets, not only for check
    // clicks. rowChanged filters those out.
    connect(m_list, &QTreeWidget::itemChanged, this, &TTripSelectionForm::rowChanged);
    m_tableLabel->setBuddy(m_list);

    auto *checks = new QHBoxLayout;
    const auto addCheckButton = [this, checks](const QString &caption, TCheck how) {
        auto *button = new QPushButton(caption, this);
        // With autoDefault off, these buttons never become the dialog's default button, so Enter
        // still goes to OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, how] { setChecks(how); });
        checks->addWidget(button);
    };
    addCheckButton(QStringLiteral("&Check All"), TCheck::Check);
    addCheckButton(QStringLiteral("&Uncheck All"), TCheck::Uncheck);
    addCheckButton(QStringLiteral("&Toggle All"), TCheck::Toggle);
    checks->addStretch();

    m_extra = new QVBoxLayout;
    m_resultLabel = new QLabel(this);
    m_resultLabel->setObjectName(QStringLiteral("ResultLabel"));
    m_resultValue = new QLabel(this);
    m_resultValue->setObjectName(QStringLiteral("ResultValue"));
    auto *result = new QHBoxLayout;
    result->addWidget(m_resultLabel);
    result->addWidget(m_resultValue);
    result->addStretch();

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = m_buttons->button(QDialogButtonBox::Ok);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tableLabel);
    layout->addWidget(m_list);
    layout->addLayout(checks);
    layout->addLayout(m_extra);
    layout->addLayout(result);
    layout->addWidget(m_buttons);

    // The default size is set first so that a saved placement, restored next, overrides it.
    resize(640, 360);
    RestoreWindowPlacement(this, m_store, PlacementName);
    // OK starts disabled; refreshResult enables it once a row is checked.
    m_ok->setEnabled(false);
}

TTripSelectionForm::~TTripSelectionForm() = default;

// Written as the dialog closes (it goes then), not when it is destroyed: a
// dialog still open when the main window goes outlives the settings store.
void TTripSelectionForm::done(int result)
{
    SaveWindowPlacement(this, m_store, PlacementName);
    m_store.write(settings::TravelTimeAndDelayOptions, m_options);
    QDialog::done(result);
}

void TTripSelectionForm::setHelp(int topic)
{
    SetHelpTopic(this, topic);
    // The Help button exists only on dialogs that call setHelp.
    m_buttons->addButton(QDialogButtonBox::Help);
    connect(m_buttons, &QDialogButtonBox::helpRequested, this, [topic] { ShowHelpTopic(topic); });
}

void TTripSelectionForm::setColumns(const QStringList &captions)
{
    m_list->setColumnCount(static_cast<int>(captions.size()));
    m_list->setHeaderLabels(captions);
}

void TTripSelectionForm::addRow(const TTripLog &log, int entry, const QStringList &texts,
                                const QVariantList &sortKeys)
{
    // While the row is being built, its EntryRole and m_entryLogs slot are not set yet, so the
    // row's entry would read as 0. rowChanged could then write flags for whatever log entry 0 maps
    // to; m_filling makes it return early.
    m_filling = true;
    auto *item = new TSortedRow(m_list, texts);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                   | Qt::ItemNeverHasChildren);
    item->setData(0, EntryRole, entry);
    const QColor color = ColorFromStored(log.DisplayColor(m_colors));
    for (int column = 0; column < texts.size(); ++column) {
        item->setForeground(column, color);
        // Missing keys fall back to the column's text. With an empty sortKeys, every column sorts
        // as a string, so "10" sorts before "9".
        item->setData(column, SortRole,
                      column < sortKeys.size() ? sortKeys[column] : QVariant(texts[column]));
    }
    // The initial check comes from the shared flags, so a log never seen before starts checked.
    item->setCheckState(0, TripSelectionFlags().selected(&log) ? Qt::Checked : Qt::Unchecked);
    // The vector grows to cover the entry, and any skipped slots stay null. Example: entry 4 added
    // to an empty vector gives size 5, with slots 0–3 null. Adding the same entry again overwrites
    // its log.
    if (static_cast<std::size_t>(entry) >= m_entryLogs.size())
        m_entryLogs.resize(static_cast<std::size_t>(entry) + 1, nullptr);
    m_entryLogs[static_cast<std::size_t>(entry)] = &log;
    m_filling = false;
    // The result is refreshed after each row, so it stays current while rows are added.
    refreshResult();
}

const TTripLog *TTripSelectionForm::logOfEntry(int entry) const
{
    // A negative, unknown or never-added entry gives nullptr.
    return entry >= 0 && static_cast<std::size_t>(entry) < m_entryLogs.size()
        ? m_entryLogs[static_cast<std::size_t>(entry)]
        : nullptr;
}

std::vector<int> TTripSelectionForm::checkedEntries() const
{
    std::vector<int> entries;
    // The loop walks rows in their displayed order, so after a sort the entries come back in the
    // new order.
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = m_list->topLevelItem(row);
        if (item->checkState(0) == Qt::Checked)
            entries.push_back(item->data(0, EntryRole).toInt());
    }
    return entries;
}

void TTripSelectionForm::CheckAllExecute()
{
    setChecks(TCheck::Check);
}

void TTripSelectionForm::UncheckAllExecute()
{
    setChecks(TCheck::Uncheck);
}

void TTripSelectionForm::ToggleAllExecute()
{
    setChecks(TCheck::Toggle);
}

void TTripSelectionForm::setChecks(TCheck how)
{
    // Two or more selected rows limit the action to those rows. One selected row, such as the row
    // just clicked, does not, so Check All still reaches every row.
    const bool onlySelected = m_list->selectedItems().size() >= 2;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = m_list->topLevelItem(row);
        if (onlySelected && !item->isSelected())
            continue;
        // Toggle checks every row that is not fully checked and unchecks the rest.
        const bool on =
            how == TCheck::Check || (how == TCheck::Toggle && item->checkState(0) != Qt::Checked);
        // Each setCheckState emits itemChanged, so rowChanged updates the flags and the result
        // once per changed row.
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
}

// A log is checked while any of its rows is.
void TTripSelectionForm::rowChanged(QTreeWidgetItem *item, int column)
{
    // Only check-state changes on column 0 matter here, and none while a row is being built.
    if (m_filling || column != 0)
        return;
    if (const TTripLog *log = logOfEntry(item->data(0, EntryRole).toInt())) {
        bool any = false;
        // Example: a log whose runs 1 and 2 are both checked. Unchecking run 1 leaves run 2
        // checked, so the log's flag stays on, and both rows open checked in the next dialog.
        for (int entry : checkedEntries())
            any = any || logOfEntry(entry) == log;
        TripSelectionFlags().setSelected(log, any);
    }
    // The result line is refreshed even when the entry has no log.
    refreshResult();
}

void TTripSelectionForm::refreshResult()
{
    const std::vector<int> entries = checkedEntries();
    m_ok->setEnabled(!entries.empty());
    const QString caption = resultCaption();
    // An empty caption stays empty. Otherwise %1 becomes the number of checked rows.
    m_resultLabel->setText(caption.isEmpty() ? caption : caption.arg(entries.size()));
    // resultText is called only when at least one row is checked.
    m_resultValue->setText(entries.empty() ? QString() : resultText(entries));
}

void TTripSelectionForm::sortBy(int column)
{
    // Clicking the current column again flips the order. A new column, including the first click
    // when m_sortColumn is -1, starts ascending.
    if (column == m_sortColumn) {
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        m_sortColumn = column;
        m_sortOrder = Qt::AscendingOrder;
    }
    m_list->sortItems(column, m_sortOrder);
}

// OK does nothing while no row is checked.
void TTripSelectionForm::accept()
{
    // Returning here keeps the dialog open, so done is not called and neither the placement nor
    // the options are written.
    if (checkedEntries().empty())
        return;
    QDialog::accept();
}

} // namespace korva
