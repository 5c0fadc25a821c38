/*
 * Builds the single-value dialogs, for travel distance, offset travel time, speed and start-up
 * lost time, on top of the shared trip-selection form. Each Make factory flattens collected runs
 * into TRun numerator/denominator pairs through RunsOf. It titles the dialog with intersection
 * names from the artery and passes formatters for the rows and the result. A row shows its run's
 * ratio, and the result line shows the total numerator over the total denominator of the checked
 * runs. ChooseTripValue takes ownership of a made form, runs it modally and returns that average
 * when OK closes it.
 */
#include "TripValueForms.h"

#include "gps/TripLogTexts.h"
#include "model/Text1252.h"
#include "model/Units.h"

#include <QLabel>
#include <QTreeWidget>
#include <memory>

namespace korva {

namespace {

QString NameOf(const IntersectionLink *x)
{
    // A null link gives an empty name.
    return x ? QString::fromStdString(Cp1252ToUtf8(x->IntersectName)) : QString();
}

QString Seconds(double value)
{
    return QString::asprintf("%.1f", value);
}

QString SecondsText(double value)
{
    return QString::asprintf("%.1f seconds", value);
}

// A run per entry of one list of each log; denominators from a second
// list when given.
using TListOf = std::function<const std::vector<double> &(const TRunValues &)>;
// Logs are taken in their collected order, with one run per list entry. Each value times scale
// becomes the numerator, and the denominator is 1 unless a denominator list is given.
std::vector<TTripValueForm::TRun> RunsOf(const TCollectedRuns &collected, const TListOf &values,
                                         double scale = 1.0, const TListOf &denominators = {},
                                         double denominatorScale = 1.0)
{
    std::vector<TTripValueForm::TRun> runs;
    for (const TCollectedRuns::TLogValues &log : collected.Logs) {
        const std::vector<double> &list = values(log.Values);
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Run numbers restart at 1 for each log.
            TTripValueForm::TRun run {log.Log, static_cast<int>(i) + 1, list[i] * scale, 1.0};
            if (denominators) {
                const std::vector<double> &d = denominators(log.Values);
                // A value with no matching denominator gets 0, so its row shows 0.
                run.Denominator = i < d.size() ? d[i] * denominatorScale : 0.0;
            }
            runs.push_back(run);
        }
    }
    return runs;
}

QString IntersectionName(const TDiagramArterial &artery, int node)
{
    const auto &list = artery.intersections();
    // An index outside the artery's intersections gives an empty name.
    return node >= 0 && static_cast<std::size_t>(node) < list.size()
        ? NameOf(list[static_cast<std::size_t>(node)].get())
        : QString();
}

} // namespace

TTripValueForm::TTripValueForm(TSettingsStore &store, const TPreferences &prefs,
                               const QString &caption, const QString &label,
                               const QString &valueCaption, std::vector<TRun> runs,
                               TFormat formatRow, TFormat formatResult, QWidget *parent)
    : TTripSelectionForm(store, prefs.Colors, parent)
    , m_runs(std::move(runs))
    , m_formatResult(std::move(formatResult))
{
    setWindowTitle(caption);
    tableLabel()->setText(label);
    setColumns({QStringLiteral("Trip Log"), QStringLiteral("Start Time"), QStringLiteral("Type"),
                QStringLiteral("Run #"), valueCaption});
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const TRun &run = m_runs[i];
        const TTripLog &log = *run.Log;
        // With the default denominator of 1, the row's value is just the numerator.
        const double value = run.Denominator != 0.0 ? run.Numerator / run.Denominator : 0.0;
        const QString name = QString::fromStdString(Cp1252ToUtf8(log.Header.Name));
        const QString type = QString::fromUtf8(TripLogTypeText(log.Header.Type));
        addRow(log, static_cast<int>(i),
               {name, StartTimeText(log, false, QLocale::system()), type, QString::number(run.Run),
                formatRow(value)},
               {name.toLower(), log.Header.StartTime, type, run.Run, value});
    }
    // This covers the case of zero runs, when no addRow ran.
    refreshResult();
}

// The result is the sum of numerators over the sum of denominators, not a mean of the rows'
// ratios. Example: runs 100/10 and 300/20 give 400/30 ≈ 13.33, not 12.5.
std::optional<double> TTripValueForm::average(const std::vector<int> &entries) const
{
    double numerator = 0.0, denominator = 0.0;
    for (int entry : entries) {
        // at() throws for an entry outside m_runs.
        const TRun &run = m_runs.at(static_cast<std::size_t>(entry));
        numerator += run.Numerator;
        denominator += run.Denominator;
    }
    // No checked rows, or a zero total denominator, gives no value.
    if (entries.empty() || denominator == 0.0)
        return std::nullopt;
    return numerator / denominator;
}

std::optional<double> TTripValueForm::result() const
{
    return average(checkedEntries());
}

QString TTripValueForm::resultCaption() const
{
    return QStringLiteral("Average of %1 trips:");
}

QString TTripValueForm::resultText(const std::vector<int> &entries) const
{
    const std::optional<double> mean = average(entries);
    // With no average or no result formatter, the value text is empty.
    return mean && m_formatResult ? m_formatResult(*mean) : QString();
}

const IntersectionLink *NeighbourInDirection(const TDiagramArterial &artery, int node, int d,
                                             bool before)
{
    // The step is -1 for direction 0 looking before and for direction 1 looking after, and +1
    // otherwise. Example: node 3 with d 0 and before gives node 2. A step past either end of the
    // list gives nullptr.
    const int step = (d == 0) != before ? 1 : -1;
    const int other = node + step;
    const auto &list = artery.intersections();
    return other >= 0 && static_cast<std::size_t>(other) < list.size()
        ? list[static_cast<std::size_t>(other)].get()
        : nullptr;
}

TTripValueForm *MakeTripDistanceForm(TSettingsStore &store, const TPreferences &prefs,
                                     const TCollectedRuns &runs, const TDiagramArterial &artery,
                                     int node, QWidget *parent)
{
    const int unit = prefs.Units.DistanceUnit;
    const auto distance = [unit](double feet) {
        return QString::fromStdString(FormatDistance(static_cast<float>(feet), unit));
    };
    // Distance always names the neighbour before the node in direction 0.
    return new TTripValueForm(
        store, prefs, QStringLiteral("Travel Distance to ") + IntersectionName(artery, node),
        QStringLiteral("Set travel distance from %1 to the average of these trips:")
            .arg(NameOf(NeighbourInDirection(artery, node, 0, true))),
        QStringLiteral("Distance"),
        RunsOf(
            runs, [](const TRunValues &v) -> const auto & { return v.DistanceToPrevious; }),
        distance, distance, parent);
}

TTripValueForm *MakeTripOffsetForm(TSettingsStore &store, const TPreferences &prefs,
                                   const TCollectedRuns &runsBefore, const TDiagramArterial &artery,
                                   int node, int d, QWidget *parent)
{
    return new TTripValueForm(
        store, prefs, QStringLiteral("Travel Time to ") + IntersectionName(artery, node),
        QStringLiteral("Set offset relative to %1 to the average of these trips:")
            .arg(NameOf(NeighbourInDirection(artery, node, d, true))),
        QStringLiteral("Travel Time"),
        RunsOf(
            runsBefore,
            [d](const TRunValues &v) -> const auto & { return v.LinkTravelTime[std::size_t(d)]; },
            SecondsPerDay),
        Seconds, SecondsText, parent);
}

TTripValueForm *MakeTripSpeedForm(TSettingsStore &store, const TPreferences &prefs,
                                  const TCollectedRuns &runs, const TDiagramArterial &artery,
                                  int node, int d, QWidget *parent)
{
    const int unit = prefs.Units.SpeedUnit;
    const auto speed = [unit](double mph) {
        return QString::fromStdString(FormatSpeed(static_cast<float>(mph), unit));
    };
    // Feet per second over 1.46667 is miles per hour.
    return new TTripValueForm(
        store, prefs, QStringLiteral("Travel Speed from ") + IntersectionName(artery, node),
        QStringLiteral("Set travel speed to %1 to the average of these trips:")
            .arg(NameOf(NeighbourInDirection(artery, node, d, false))),
        QStringLiteral("Speed"),
        RunsOf(
            runs,
            [d](const TRunValues &v) -> const auto & { return v.LinkDistance[std::size_t(d)]; },
            1.0,
            [d](const TRunValues &v) -> const auto & { return v.LinkTravelTime[std::size_t(d)]; },
            SecondsPerDay / SecondsPerFootAtOneMph),
        speed, speed, parent);
}

TTripValueForm *MakeTripStartUpLostTimeForm(TSettingsStore &store, const TPreferences &prefs,
                                            const TCollectedRuns &runs,
                                            const TDiagramArterial &artery, int node, int d,
                                            QWidget *parent)
{
    const QString name = IntersectionName(artery, node);
    return new TTripValueForm(
        store, prefs, QStringLiteral("Start Up Lost Time from ") + name,
        QStringLiteral("Set Start Up Lost Time from %1 to the average of these trips:").arg(name),
        QStringLiteral("Lost Time"),
        RunsOf(
            runs,
            [d](const TRunValues &v) -> const auto & {
                // Lost times are taken unscaled and shown with the seconds formatters.
                return v.StartUpLostTimes[std::size_t(d)];
            }),
        Seconds, SecondsText, parent);
}

std::optional<double> ChooseTripValue(TTripValueForm *made)
{
    // The form is deleted on every return path, so the caller's pointer is dead after this call.
    const std::unique_ptr<TTripValueForm> form(made);
    // A form with no rows is never shown and gives no value; neither does Cancel.
    if (form->list()->topLevelItemCount() == 0 || form->exec() != QDialog::Accepted)
        return std::nullopt;
    // The result is read from the checked rows before the form is deleted.
    return form->result();
}

} // namespace korva
