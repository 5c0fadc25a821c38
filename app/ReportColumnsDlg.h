#pragma once

// "Co&lumns..." of the travel time and delay dialog: which of the report's
// 31 columns are shown, a check box each.

#include "model/Preferences.h"
#include "model/TripLogOptions.h"

#include <QDialog>

class QListWidget;

namespace korva {

class TReportColumnsDlg : public QDialog
{
    Q_OBJECT
public:
    TReportColumnsDlg(const TTripLogOptions &options, const TUnitsOfMeasure &units,
                      QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    // The switches as the boxes show them.
    std::array<bool, TripReportColumnCount> columns() const;

private:
    QListWidget *m_list = nullptr;
};

} // namespace korva
