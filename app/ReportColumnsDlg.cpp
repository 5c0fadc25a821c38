/*
 * Builds the dialog that lists every column of the travel time report as one check box. Each row
 * shows the column's name and its description in the chosen distance and speed units and speed
 * thresholds, checked as the options say. Rows are added in column order, so row k is always
 * column k. columns() reads the boxes back in that order once the user closes the dialog.
 */
#include "ReportColumnsDlg.h"

#include "gps/TravelTimeColumns.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace korva {

TReportColumnsDlg::TReportColumnsDlg(const TTripLogOptions &options, const TUnitsOfMeasure &units,
                                     QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TReportColumnsDlg"));
    setWindowTitle(QStringLiteral("Report Columns"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("Columns"));
    const TReportUnits reportUnits {units.DistanceUnit, units.SpeedUnit, options.SpeedThreshold1,
                                    options.SpeedThreshold2};
    // Rows must be added in index order and nothing else may add rows, because columns() maps row
    // k straight to column k.
    for (int k = 0; k < TripReportColumnCount; ++k) {
        const std::string text = std::string(ReportColumnName(k)) + ": "
            + ReportColumnDescription(k, reportUnits);
        // The name and description are taken as Latin-1 bytes.
        auto *item = new QListWidgetItem(QString::fromLatin1(text.c_str()), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(options.ReportColumns[static_cast<std::size_t>(k)] ? Qt::Checked
                                                                               : Qt::Unchecked);
    }
    auto *label = new QLabel(QStringLiteral("&Columns shown in the report:"), this);
    label->setBuddy(m_list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(640, 480);
}

std::array<bool, TripReportColumnCount> TReportColumnsDlg::columns() const
{
    std::array<bool, TripReportColumnCount> shown {};
    for (int k = 0; k < TripReportColumnCount; ++k)
        shown[static_cast<std::size_t>(k)] = m_list->item(k)->checkState() == Qt::Checked;
    return shown;
}

} // namespace korva
