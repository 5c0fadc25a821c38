/*
 * Measures an artery's through bandwidth for the optimisation dialogs, both from the present
 * offsets and from what the exact optimiser can reach. The attainable figure comes from a private
 * copy of the network, made by writing the diagram stream to bytes and reading it back. The artery
 * is then found again in the copy by its number. The optimiser runs on that copy with no undo
 * list, prompter or progress, so the const network passed in is left as it was. The wait cursor
 * covers both measurements.
 */
#include "OptimizeBandwidth.h"

#include "files/ByteStream.h"
#include "files/DiagramStream.h"
#include "files/FileKind.h"
#include "maxband/MaxBandCommand.h"
#include "model/Prompter.h"
#include "timing/Bandwidth.h"

#include <QApplication>

namespace korva {

namespace {

// How long the dialogs wait for the attainable bands.
constexpr double kAttainableSeconds = 5.0;

// Reading the copy asks the user nothing: every question takes its default.
class TSilentPrompter : public TPrompter
{
public:
    // Ignores the message and its kind: Yes when Yes is among the offered buttons, otherwise Ok.
    TAnswer ask(TMessageKind, const std::string &, unsigned buttons, int) override
    {
        return (buttons & BtnYes) ? TAnswer::Yes : TAnswer::Ok;
    }
    int choose(const TChoice &choice) override { return choice.DefaultIndex; }
};

// Rounds to whole seconds, so 31.6 gives "32 s".
QString Seconds(double value)
{
    return QString::number(value, 'f', 0) + QStringLiteral(" s");
}

} // namespace

std::optional<double> AttainableBandwidth(const TNetwork &network, const TDiagramArterial &artery,
                                          const TPreferences &prefs, double seconds)
{
    // Taken from the original before copying, because the artery pointer belongs to the original
    // network and only the number carries over to the copy.
    const int number = ArteryNumber(network, &artery);
    TByteWriter out;
    WriteDiagramStream(out, network, CurrentDiagramVersion);
    TNetwork copy;
    TSilentPrompter silent;
    TByteReader in(out.bytes());
    ReadDiagramStream(in, CurrentDiagramVersion, TReadMode::Open, copy, silent, prefs);
    TDiagramArterial *same = ArteryByNumber(copy, number);
    // The re-read copy has no artery at that number, so there is nothing to optimise.
    if (!same)
        return std::nullopt;
    TMaxBandOptions options;
    options.Seconds = seconds;
    std::optional<TMaxBandOptimum> optimum;
    OptimizeMaxBandwidth({copy, prefs, nullptr, nullptr, nullptr}, *same, options, &optimum);
    // No optimum came back from the optimiser, so nothing is known of the attainable bands.
    if (!optimum)
        return std::nullopt;
    return optimum->Total();
}

QString BandwidthLineText(double present, std::optional<double> attainable)
{
    QString text = QStringLiteral("Through bandwidth ") + Seconds(present);
    if (attainable)
        text += QStringLiteral(" of an attainable ") + Seconds(*attainable);
    return text;
}

QString BandwidthLine(const TNetwork &network, const TDiagramArterial &artery,
                      const TPreferences &prefs)
{
    // An artery with no intersections gets an empty line, which the dialogs hide.
    if (artery.intersections().empty())
        return QString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const double present = MeasureBandwidth(network, artery).Total();
    const std::optional<double> attainable =
        AttainableBandwidth(network, artery, prefs, kAttainableSeconds);
    QApplication::restoreOverrideCursor();
    return BandwidthLineText(present, attainable);
}

} // namespace korva
