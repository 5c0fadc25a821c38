#pragma once

// The list of the document's trip logs: a row per log with its name, start
// time, type, duration and size in the log's colour, and a check box for
// whether the log is shown. Sorting and dragging change only the order of
// the rows; the document keeps its own.

#include "model/Network.h"

#include <QTreeWidget>
#include <vector>

namespace korva {

enum TTripLogColumn : int { ColName, ColStartTime, ColType, ColDuration, ColSize, ColCount };

class TTripLogList : public QTreeWidget
{
    Q_OBJECT
public:
    TTripLogList(const TNetwork &network, const TDiagramColors &colors, QWidget *parent = nullptr);

    // Rows of logs that left the document go, new logs join at the end and
    // every row shows its log as it is now.
    void refresh();
    // Brings the log's row into view.
    void scrollToLog(int index);

    // The log of a row, or null when it is no longer in the document.
    const TTripLog *logOf(const QTreeWidgetItem *item) const;
    // The document's index of a row's log, -1 when none.
    int indexOf(const QTreeWidgetItem *item) const;
    // The selected logs in the order of the rows.
    std::vector<int> selectedIndices() const;
    // The focused row's log, -1 when none.
    int focusedIndex() const;
    // The logs the commands act on: the selected ones, else the focused one.
    std::vector<int> commandIndices() const;

    // A click on a column's caption: sorts by it, and again reverses.
    void sortBy(int column);
    int sortColumn() const { return m_sortColumn; }
    int sortSign() const { return m_sortSign; }
    // Moves the selected rows in front of a row (to the end for the row count).
    void moveSelectedBefore(int row);

    bool editing() const { return state() == QAbstractItemView::EditingState; }

signals:
    // The user ticked or cleared a row's box.
    void visibleChosen(int index, bool visible);
    // The user ended editing a caption.
    void nameEdited(int index, const QString &name);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QTreeWidgetItem *itemOf(const TTripLog *log) const;
    int rowForNew(std::size_t index) const;
    bool carriesRows(const QDropEvent *event) const;
    void showLog(QTreeWidgetItem *item, const TTripLog &log);
    void rowChanged(QTreeWidgetItem *item, int column);

    const TNetwork &m_network;
    const TDiagramColors &m_colors;
    int m_sortColumn = ColName;
    int m_sortSign = -1;
    bool m_filling = false;
};

} // namespace korva
