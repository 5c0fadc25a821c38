/*
 * Builds the dialog for the travel time and delay report on top of the shared trip-selection form.
 * There is one row per given log, showing the runs and travel direction summarised from that log's
 * node crossings along the artery. A row of two speed-threshold fields and a Columns button goes
 * into the extra-controls slot. The thresholds are shown in the user's speed unit and are written
 * back to the options in done only when a field was edited. The report's column switches change
 * only through the child dialog's accepted signal.
 */
#include "TripTravelTimeAndDelayForm.h"

#include "ReportColumnsDlg.h"
#include "gps/ArteryRuns.h"
#include "gps/TripLogTexts.h"
#include "model/Enums.h"
#include "model/HelpTopics.h"
#include "model/Text1252.h"
#include "model/Units.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace korva {

namespace {

QString DirectionText(const TDiagramArterial &artery, int d)
{
    // The text is looked up by the approach-direction name built from the artery's forward
    // direction and d. The function returns an empty QString when no text is found.
    const auto text = EnumText(DirectionTextsId
                               + ApproachDirectionName(artery.ArterialParms.ForwardDirection, d));
    return text ? QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())) : QString();
}

QString TravelDirection(const TDiagramArterial &artery, const TTripRunSummary &summary)
{
    // If neither direction was driven (Runs 0), this falls through to direction 1's text.
    if (summary.Directions[0] && summary.Directions[1])
        return QStringLiteral("Both");
    return DirectionText(artery, summary.Directions[0] ? 0 : 1);
}

} // namespace

// Pairs of consecutive crossings that TArteryNodes::Neighbours accepts count as one drive over the
// link between them. A rising node number marks direction 0, a falling one direction 1. Example:
// nodes 2,3,2,3 drive link {2,3} three times, giving Runs 3 with both directions set.
TTripRunSummary SummariseTripRuns(const std::vector<TNodeCrossing> &crossings)
{
    TTripRunSummary summary;
    // The key is the link with its lower node first, so both directions of a link share one count.
    std::map<std::pair<int, int>, int> driven;
    // With fewer than two crossings the loop does not run, and the summary is Runs 0 with no
    // direction.
    for (std::size_t j = 1; j < crossings.size(); ++j) {
        const int a = crossings[j - 1].Node;
        const int b = crossings[j].Node;
        if (!TArteryNodes::Neighbours(a, b))
            continue;
        summary.Directions[b > a ? 0 : 1] = true;
        summary.Runs = std::max(summary.Runs, ++driven[{std::min(a, b), std::max(a, b)}]);
    }
    return summary;
}

TTripTravelTimeAndDelayForm::TTripTravelTimeAndDelayForm(
    TSettingsStore &store, const TPreferences &prefs, const TDiagramArterial &artery,
    TArteryRuns &runs, const std::vector<const TTripLog *> &logs, QWidget *parent)
    : TTripSelectionForm(store, prefs.Colors, parent)
    , m_units(prefs.Units)
{
    setObjectName(QStringLiteral("TTripTravelTimeAndDelayForm"));
    setWindowTitle(QStringLiteral("Travel Time and Delay Report"));
    setHelp(help::TravelTimeReport);
    tableLabel()->setText(QStringLiteral("Travel Time and Delay Report for ")
                          + QString::fromStdString(Cp1252ToUtf8(artery.ArterialParms.DiagramName)));
    setColumns({QStringLiteral("Trip Log"), QStringLiteral("Start Time"), QStringLiteral("Type"),
                QStringLiteral("Runs"), QStringLiteral("Travel Direction")});
    for (std::size_t i = 0; i < logs.size(); ++i) {
        const TTripLog &log = *logs[i];
        const TTripRunSummary summary = SummariseTripRuns(runs.Crossings(log));
        const QString type = QString::fromUtf8(TripLogTypeText(log.Header.Type));
        // The entry is the index into logs, which is how chosenLogs maps checked rows back to
        // logs.
        addRow(log, static_cast<int>(i),
               {QString::fromStdString(Cp1252ToUtf8(log.Header.Name)),
                StartTimeText(log, false, QLocale::system()), type, QString::number(summary.Runs),
                TravelDirection(artery, summary)},
               {QString::fromStdString(Cp1252ToUtf8(log.Header.Name)).toLower(),
                log.Header.StartTime, type, summary.Runs, TravelDirection(artery, summary)});
    }

    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QString::fromStdString(UnitLabel("&Report time spent below ():",
                                                              SpeedUnitShort(m_units.SpeedUnit))),
                             this);
    label->setObjectName(QStringLiteral("ThresholdLabel"));
    row->addWidget(label);
    // The stored thresholds are multiplied by this factor to show them in the user's unit.
    const float factor = SpeedFactor(m_units.SpeedUnit);
    const float stored[2] = {options().SpeedThreshold1, options().SpeedThreshold2};
    for (std::size_t i = 0; i < 2; ++i) {
        auto *field = new QDoubleSpinBox(this);
        field->setObjectName(QStringLiteral("SpeedThreshold%1").arg(i + 1));
        field->setDecimals(1);
        // Values outside 0–1000 are clamped when set.
        field->setRange(0.0, 1000.0);
        field->setValue(static_cast<double>(stored[i] * factor));
        m_thresholds[i] = field;
        // This keeps the value as shown, after rounding to one decimal and clamping, so done can
        // tell whether the user edited it. Example: a stored 25.04 shows as 25.0; if the field is
        // left alone, 25.04 stays.
        m_shown[i] = field->value();
        row->addWidget(field);
    }
    label->setBuddy(m_thresholds[0]);
    auto *columns = new QPushButton(QStringLiteral("Co&lumns..."), this);
    columns->setObjectName(QStringLiteral("ColumnsButton"));
    columns->setAutoDefault(false);
    connect(columns, &QPushButton::clicked, this, [this] { ColumnsExecute(); });
    row->addStretch();
    row->addWidget(columns);
    extraControls()->addLayout(row);
    // When logs is empty, no addRow runs. This call still fills the caption, showing "Trip logs in
    // the report: 0".
    refreshResult();
}

std::vector<const TTripLog *> TTripTravelTimeAndDelayForm::chosenLogs() const
{
    std::vector<const TTripLog *> logs;
    for (int entry : checkedEntries())
        logs.push_back(logOfEntry(entry));
    return logs;
}

QString TTripTravelTimeAndDelayForm::resultCaption() const
{
    return QStringLiteral("Trip logs in the report: %1");
}

TReportColumnsDlg *TTripTravelTimeAndDelayForm::ColumnsExecute()
{
    // The dialog has this form as its parent and deletes itself when closed. The returned pointer
    // is valid only until it closes.
    auto *dialog = new TReportColumnsDlg(options(), m_units, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
            [this, dialog] { options().ReportColumns = dialog->columns(); });
    // open() is window-modal and returns at once; the options change later, in the accepted
    // handler.
    dialog->open();
    return dialog;
}

void TTripTravelTimeAndDelayForm::done(int result)
{
    // A value finer than the field shows stays as it is until it is changed.
    float *stored[2] = {&options().SpeedThreshold1, &options().SpeedThreshold2};
    for (std::size_t i = 0; i < 2; ++i)
        if (m_thresholds[i]->value() != m_shown[i])
            *stored[i] = SpeedFromDisplay(m_thresholds[i]->value(), m_units.SpeedUnit);
    // The base done writes the options, so the thresholds must be updated before it runs.
    TTripSelectionForm::done(result);
}

} // namespace korva
