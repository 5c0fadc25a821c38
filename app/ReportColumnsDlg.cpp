#include "ReportColumnsDlg.h"

#include "model/Units.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace korva {

namespace {

struct TColumnText
{
    const char *Name;
    // What replaces "%s": ' ' nothing, 'd' the distance unit, 's' the speed
    // unit, '1' or '2' a speed threshold.
    char Unit;
    const char *Description;
};

constexpr TColumnText Columns[TripReportColumnCount] = {
    {"CT", ' ', "Node Crossing Time"},
    {"TT", ' ', "Travel Time from previous Node (seconds)"},
    {"CTT", ' ', "Cumulative Travel Time since beginning of Run (seconds)"},
    {"TL", 'd', "Travel Distance from previous Node (%s)"},
    {"CTL", 'd', "Cumulative Travel Distance since beginning of Run (%s)"},
    {"DSL", 'd', "Travel Distance to reach Design Speed (%s)"},
    {"Delay", ' ',
     "Delay in Travel Time from previous Node based on user-specified design speed (seconds)"},
    {"CD", ' ', "Cumulative Delay since beginning of Run (seconds)"},
    {"RT", ' ', "Running Time (seconds) = TT - Delay"},
    {"CRT", ' ', "Cumulative Running Time (seconds) = CTT - CD"},
    {"MxSD", ' ', "Delay in Maximum-Speed Travel Time from previous Node (seconds)"},
    {"CMxSD", ' ', "Cumulative Maximum-Speed Delay since beginning of Run (seconds)"},
    {"StopD", ' ',
     "Stopped Delay, or Time spent Waiting in Queue while Traveling from previous Node "
     "(seconds)"},
    {"CStopD", ' ', "Cumulative Stopped Delay since beginning of Run (seconds)"},
    {"BS1T", '1', "Time spent Below Speed #1 (%s) while Traveling from previous Node (seconds)"},
    {"CBS1T", '1', "Cumulative Time spent Below Speed #1 (%s) since beginning of Run (seconds)"},
    {"AS1T", '1',
     "Free-Flow Travel Time (spent Above Speed #1 (%s)) while Traveling from previous Node "
     "(seconds) = TT - BS1T"},
    {"CAS1T", '1',
     "Cumulative Free-Flow Travel Time (spent Above Speed #1 (%s)) since beginning of Run "
     "(seconds) = CTT - CBS1T"},
    {"BS2T", '2', "Time spent Below Speed #2 (%s) while Traveling from previous Node (seconds)"},
    {"CBS2T", '2', "Cumulative Time spent Below Speed #2 (%s) since beginning of Run (seconds)"},
    {"AS2T", '2',
     "Free-Flow Travel Time (spent Above Speed #2 (%s)) while Traveling from previous Node "
     "(seconds) = TT - BS2T"},
    {"CAS2T", '2',
     "Cumulative Free-Flow Travel Time (spent Above Speed #2 (%s)) since beginning of Run "
     "(seconds) = CTT - CBS2T"},
    {"AS", 's', "Actual Average Speed from previous Node (%s)"},
    {"CAS", 's', "Cumulative Actual Average Speed since beginning of Run (%s)"},
    {"DS", 's', "User-specified Design Speed (%s)"},
    {"MxS", 's', "Maximum Speed reached in Travel from previous Node (%s)"},
    {"Stops", ' ', "Number of Stops in Travel from previous Node"},
    {"CStops", ' ', "Cumulative number of Stops in Run"},
    {"TBL", 'd', "Travel Distance to First Blockage (%s)"},
    {"BQL", 'd',
     "Travel Distance from First Blockage to next Node (%s) = TL - TBL, when applicable"},
    {"TV", ' ', "Through Volume (vph)"},
};

} // namespace

QString ReportColumnName(int column)
{
    return QString::fromLatin1(Columns[column].Name);
}

QString ReportColumnDescription(int column, const TUnitsOfMeasure &units,
                                const TTripLogOptions &options)
{
    const TColumnText &c = Columns[column];
    std::string unit;
    switch (c.Unit) {
    case 'd':
        unit = DistanceUnitWord(units.DistanceUnit);
        break;
    case 's':
        unit = SpeedUnitShort(units.SpeedUnit);
        break;
    case '1':
        unit = FormatSpeed(options.SpeedThreshold1, units.SpeedUnit);
        break;
    case '2':
        unit = FormatSpeed(options.SpeedThreshold2, units.SpeedUnit);
        break;
    default:
        break;
    }
    return QString::fromLatin1(c.Description)
        .replace(QStringLiteral("%s"), QString::fromStdString(unit));
}

TReportColumnsDlg::TReportColumnsDlg(const TTripLogOptions &options, const TUnitsOfMeasure &units,
                                     QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TReportColumnsDlg"));
    setWindowTitle(QStringLiteral("Report Columns"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("Columns"));
    for (int k = 0; k < TripReportColumnCount; ++k) {
        auto *item = new QListWidgetItem(ReportColumnName(k) + QStringLiteral(": ")
                                             + ReportColumnDescription(k, units, options),
                                         m_list);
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
