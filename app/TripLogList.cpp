/*
 * Shows one row per trip log of the document. Each row keeps the address of its log in the name
 * column's user data. logOf and indexOf turn a row back into a log or a document index by looking
 * that address up in the document's list, so a row whose log has gone reads as null or -1. refresh
 * drops such rows, adds rows for logs that have none at the place rowForNew picks, and rewrites
 * every row's texts, check box and colour, while m_filling keeps rowChanged quiet. Edits to the
 * check box and the name go out as visibleChosen and nameEdited with document indices, and sorting
 * by a caption or dragging reorders only the rows.
 */
#include "TripLogList.h"

#include "ColorRegions.h"
#include "gps/TripLogTexts.h"
#include "model/Text1252.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <algorithm>

namespace korva {

namespace {

// The role, under the name column, that holds the row's log address as a quintptr.
constexpr int LogRole = Qt::UserRole;

QString NameOf(const TTripLog &log)
{
    return QString::fromStdString(Cp1252ToUtf8(log.Header.Name));
}

QString TypeOf(const TTripLog &log)
{
    return QString::fromUtf8(TripLogTypeText(log.Header.Type));
}

double LastTime(const TTripLog &log)
{
    // A log without points sorts as -1, ahead of any log whose last time is not negative.
    return log.Points.empty() ? -1.0 : log.Points.back().Time;
}

// Below zero when a comes before b in the column's ascending order.
int Compare(const TTripLog &a, const TTripLog &b, int column)
{
    // A three-way result built from operator< alone, so it serves numbers and sizes alike.
    const auto order = [](auto x, auto y) {
        return x < y ? -1 : y < x ? 1 : 0;
    };
    switch (column) {
    case ColName:
        return NameOf(a).compare(NameOf(b), Qt::CaseInsensitive);
    case ColStartTime:
        return order(a.Header.StartTime, b.Header.StartTime);
    case ColType:
        return TypeOf(a).compare(TypeOf(b), Qt::CaseInsensitive);
    case ColDuration:
        return order(LastTime(a), LastTime(b));
    // ColSize, and any column not named above, compares the number of points.
    default:
        return order(a.Points.size(), b.Points.size());
    }
}

} // namespace

TTripLogList::TTripLogList(const TNetwork &network, const TDiagramColors &colors, QWidget *parent)
    : QTreeWidget(parent)
    , m_network(network)
    , m_colors(colors)
{
    setObjectName(QStringLiteral("TripList"));
    setColumnCount(ColCount);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Start Time"), QStringLiteral("Type"),
                     QStringLiteral("Duration"), QStringLiteral("Size")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &TTripLogList::sortBy);
    connect(this, &QTreeWidget::itemChanged, this, &TTripLogList::rowChanged);
    refresh();
}

const TTripLog *TTripLogList::logOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    const auto *log =
        reinterpret_cast<const TTripLog *>(item->data(ColName, LogRole).value<quintptr>());
    // The stored address is only dereferenced once the document's list still finds it, so a row
    // whose log was removed gives null.
    return m_network.TripLogs.indexOf(log) ? log : nullptr;
}

int TTripLogList::indexOf(const QTreeWidgetItem *item) const
{
    const auto *log = item
        ? reinterpret_cast<const TTripLog *>(item->data(ColName, LogRole).value<quintptr>())
        : nullptr;
    const auto index = m_network.TripLogs.indexOf(log);
    // -1 both for a null item and for an address the document no longer holds.
    return index ? static_cast<int>(*index) : -1;
}

QTreeWidgetItem *TTripLogList::itemOf(const TTripLog *log) const
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = topLevelItem(row);
        // Compares addresses only; the log is never dereferenced while searching.
        if (item->data(ColName, LogRole).value<quintptr>() == reinterpret_cast<quintptr>(log))
            return item;
    }
    return nullptr;
}

void TTripLogList::refresh()
{
    // The setData and setCheckState calls below emit itemChanged; the flag makes rowChanged ignore
    // them.
    m_filling = true;
    // Runs from the bottom so that removing a row does not shift the rows still to be checked.
    for (int row = topLevelItemCount() - 1; row >= 0; --row) {
        if (!logOf(topLevelItem(row)))
            delete takeTopLevelItem(row);
    }
    for (std::size_t i = 0; i < m_network.TripLogs.size(); ++i) {
        const TTripLog &log = m_network.TripLogs.at(i);
        QTreeWidgetItem *item = itemOf(&log);
        if (!item) {
            item = new QTreeWidgetItem;
            // The row is placed before it gets its address, so rowForNew reads -1 for it and it
            // cannot pick itself.
            insertTopLevelItem(rowForNew(i), item);
            item->setData(ColName, LogRole, QVariant::fromValue(reinterpret_cast<quintptr>(&log)));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                           | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
        }
        showLog(item, log);
    }
    m_filling = false;
}

// A log new to the list goes in front of the first row of a log that
// follows it in the document (a log put back by undo returns to its place).
int TTripLogList::rowForNew(std::size_t index) const
{
    // Example: rows show document indices 0, 4, 2 and the new log is 3; only row 1 (index 4)
    // follows 3, so the log goes in at row 1. With no later log it goes to the end.
    int best = topLevelItemCount();
    int bestIndex = -1;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        const int other = indexOf(topLevelItem(row));
        if (other > static_cast<int>(index) && (bestIndex < 0 || other < bestIndex)) {
            best = row;
            bestIndex = other;
        }
    }
    return best;
}

void TTripLogList::showLog(QTreeWidgetItem *item, const TTripLog &log)
{
    item->setText(ColName, NameOf(log));
    item->setText(ColStartTime, StartTimeText(log, false, QLocale::system()));
    item->setText(ColType, TypeOf(log));
    item->setText(ColDuration, QString::fromStdString(log.DurationText()));
    item->setText(ColSize, QString::number(log.Points.size()));
    // The box mirrors Header.Visible; any nonzero value shows as ticked.
    item->setCheckState(ColName, log.Header.Visible ? Qt::Checked : Qt::Unchecked);
    const QColor color = ColorFromStored(log.DisplayColor(m_colors));
    for (int column = 0; column < ColCount; ++column)
        item->setForeground(column, color);
}

void TTripLogList::rowChanged(QTreeWidgetItem *item, int column)
{
    const TTripLog *log = logOf(item);
    // Changes made while filling, changes to other columns and rows whose log has gone are not
    // reported.
    if (m_filling || column != ColName || !log)
        return;
    const int index = indexOf(item);
    const bool checked = item->checkState(ColName) == Qt::Checked;
    // The check box is compared first, so if one change differs in both the box and the text, only
    // visibility is reported.
    if (checked != (log->Header.Visible != 0))
        emit visibleChosen(index, checked);
    else if (item->text(ColName) != NameOf(*log))
        emit nameEdited(index, item->text(ColName));
}

void TTripLogList::scrollToLog(int index)
{
    // Indices outside the document's list do nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= m_network.TripLogs.size())
        return;
    if (QTreeWidgetItem *item = itemOf(&m_network.TripLogs.at(static_cast<std::size_t>(index))))
        scrollToItem(item);
}

std::vector<int> TTripLogList::selectedIndices() const
{
    std::vector<int> indices;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = topLevelItem(row);
        // Rows whose log has left the document are skipped; the order is that of the rows, not of
        // the document.
        if (item->isSelected() && indexOf(item) >= 0)
            indices.push_back(indexOf(item));
    }
    return indices;
}

int TTripLogList::focusedIndex() const
{
    return indexOf(currentItem());
}

std::vector<int> TTripLogList::commandIndices() const
{
    std::vector<int> indices = selectedIndices();
    // With nothing selected, the focused row alone is used, if it still has a log.
    if (indices.empty() && focusedIndex() >= 0)
        indices.push_back(focusedIndex());
    return indices;
}

void TTripLogList::sortBy(int column)
{
    // Clicking the same column again flips the direction; a new column starts ascending. The sign
    // starts at -1 on Name, so the first click on Name sorts ascending.
    if (column == m_sortColumn) {
        m_sortSign = -m_sortSign;
    } else {
        m_sortColumn = column;
        m_sortSign = 1;
    }
    QList<QTreeWidgetItem *> rows;
    while (topLevelItemCount() > 0)
        rows << takeTopLevelItem(0);
    // The stable sort keeps rows that compare equal in their current order, and the sign turns
    // ascending into descending.
    std::stable_sort(rows.begin(), rows.end(), [this](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const TTripLog *x = logOf(a);
        const TTripLog *y = logOf(b);
        return x && y && Compare(*x, *y, m_sortColumn) * m_sortSign < 0;
    });
    addTopLevelItems(rows);
}

void TTripLogList::moveSelectedBefore(int row)
{
    // The first row from there on that does not move is the one to land before.
    QTreeWidgetItem *before = nullptr;
    // The landing row is found before any row is taken out. Rows A, B*, C, D* with row 1: B is
    // selected, so C is the target, and the result is A, B, D, C. A negative row counts as 0.
    for (int r = std::max(row, 0); r < topLevelItemCount() && !before; ++r) {
        if (!topLevelItem(r)->isSelected())
            before = topLevelItem(r);
    }
    QList<QTreeWidgetItem *> moving;
    // Taking rows from the bottom and prepending them keeps the moved rows in their original
    // order.
    for (int r = topLevelItemCount() - 1; r >= 0; --r) {
        if (topLevelItem(r)->isSelected())
            moving.prepend(takeTopLevelItem(r));
    }
    if (moving.isEmpty())
        return;
    const int at = before ? indexOfTopLevelItem(before) : topLevelItemCount();
    insertTopLevelItems(at, moving);
    for (QTreeWidgetItem *item : moving)
        item->setSelected(true);
    // NoUpdate moves the focus without clearing the selection that was just restored.
    setCurrentItem(moving.front(), ColName, QItemSelectionModel::NoUpdate);
}

// Rows, from this list (or from no drag of this program's), move within it.
bool TTripLogList::carriesRows(const QDropEvent *event) const
{
    // The first MIME type of the model is the format an internal row drag carries.
    return (!event->source() || event->source() == this)
        && event->mimeData()->hasFormat(model()->mimeTypes().constFirst());
}

void TTripLogList::dragEnterEvent(QDragEnterEvent *event)
{
    if (carriesRows(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TTripLogList::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeWidget::dragMoveEvent(event); // scrolls near the edges
    if (carriesRows(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TTripLogList::dropEvent(QDropEvent *event)
{
    if (!carriesRows(event)) {
        event->ignore();
        return;
    }
    const QModelIndex target = indexAt(event->position().toPoint());
    // A drop below the last row, where no index is found, moves the rows to the end.
    moveSelectedBefore(target.isValid() ? target.row() : topLevelItemCount());
    // The rows are in place already: the drag must not remove them again.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace korva
