#pragma once

// The dialogs that choose trip logs for a value or a report: a checked list
// of logs (one row per log, or per run of a log), each in its colour, that
// sorts by any column; the result of the checked rows shows above the
// buttons and OK needs a checked row. The analysis options are read when
// the dialog opens and written when it closes; it keeps its place under
// "TripLogList".

#include "model/Preferences.h"
#include "model/TripLog.h"
#include "model/TripLogOptions.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <unordered_map>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace korva {

class TSettingsStore;

// Which logs are checked in the trip dialogs, for the program's run; a log
// never seen is checked.
class TTripSelectionFlags
{
public:
    bool selected(const TTripLog *log) const;
    void setSelected(const TTripLog *log, bool on);
    // Forgets the logs that are not in the collection.
    void retain(const TTripLogCollection &logs);

private:
    std::unordered_map<const TTripLog *, bool> m_flags;
};

TTripSelectionFlags &TripSelectionFlags();

class TTripSelectionForm : public QDialog
{
    Q_OBJECT
public:
    TTripSelectionForm(TSettingsStore &store, const TDiagramColors &colors,
                       QWidget *parent = nullptr);
    ~TTripSelectionForm() override;

    TTripLogOptions &options() { return m_options; }
    QTreeWidget *list() const { return m_list; }
    QLabel *tableLabel() const { return m_tableLabel; }
    QLabel *resultLabel() const { return m_resultLabel; }
    QLabel *resultValue() const { return m_resultValue; }
    QPushButton *okButton() const { return m_ok; }

    // Act on the selected rows, or on all rows when fewer than two are selected.
    void CheckAllExecute();
    void UncheckAllExecute();
    void ToggleAllExecute();
    // A click on a column's caption: sorts by it, and again reverses.
    void sortBy(int column);

    // The entries of the checked rows, top to bottom.
    std::vector<int> checkedEntries() const;
    const TTripLog *logOfEntry(int entry) const;

    void accept() override;
    // Keeps the placement and writes the options.
    void done(int result) override;

protected:
    void setColumns(const QStringList &captions);
    // A row of the log; sortKeys order the columns (the texts when empty).
    void addRow(const TTripLog &log, int entry, const QStringList &texts,
                const QVariantList &sortKeys = {});
    // A Help button and F1 for the topic.
    void setHelp(int topic);
    // Controls between the list and the result line.
    QVBoxLayout *extraControls() const { return m_extra; }
    // The result line for the checked entries: its label (with %1 the
    // number of rows) and its value.
    virtual QString resultCaption() const { return {}; }
    virtual QString resultText(const std::vector<int> & /*entries*/) const { return {}; }
    void refreshResult();

private:
    enum class TCheck { Check, Uncheck, Toggle };
    void setChecks(TCheck how);
    void rowChanged(QTreeWidgetItem *item, int column);

    TSettingsStore &m_store;
    const TDiagramColors &m_colors;
    TTripLogOptions m_options;
    std::vector<const TTripLog *> m_entryLogs;
    QTreeWidget *m_list = nullptr;
    QLabel *m_tableLabel = nullptr;
    QVBoxLayout *m_extra = nullptr;
    QLabel *m_resultLabel = nullptr;
    QLabel *m_resultValue = nullptr;
    QPushButton *m_ok = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_filling = false;
};

} // namespace korva
