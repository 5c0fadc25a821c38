// korva optimize: optimises the offsets of one artery (or shifts those of
// the whole document) and saves the result, printing what changed as JSON.

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/DumpJson.h"
#include "maxband/MaxBandCommand.h"
#include "timing/Bandwidth.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <set>

namespace korva {

namespace {

// Marks --sections as not given. checkOptions skips the range check for it, and optimise then
// leaves signal groups off.
constexpr int NoSections = -1; // the artery in one section

struct TOptimizeOptions
{
    std::string In;
    std::string Out;
    int Artery = 1;
    std::string Method;
    bool PhaseSequences = false;
    bool EqualBands = false;
    int Sections = NoSections;
    double Seconds = 60.0;
};

// Per intersection, what optimising may change: the offset and the left-turn phase sequences of
// approaches 0 and 1.
struct TSeen
{
    float Offset;
    std::array<std::uint8_t, 2> LeftPhaseSeq;
};

// Takes the snapshot in the artery's intersection order, so the before and after vectors match
// index by index.
std::vector<TSeen> Seen(const TDiagramArterial &artery)
{
    std::vector<TSeen> seen;
    for (const auto &x : artery.intersections())
        seen.push_back({x->Offset, {x->Approaches[0].LeftPhaseSeq, x->Approaches[1].LeftPhaseSeq}});
    return seen;
}

// Rounds to milliseconds (12.34567 gives 12.346). An absent value becomes JSON null.
Json Seconds(std::optional<double> value)
{
    return value ? Json(std::round(*value * 1000.0) / 1000.0) : Json(nullptr);
}

Json BandwidthJson(const TBandwidth &b)
{
    return {{"Forward", Seconds(b.Forward)},
            {"Reverse", Seconds(b.Reverse)},
            {"Total", Seconds(b.Total())}};
}

// A position above zero is an intersection number. Zero or less means no intersection was chosen
// and prints null.
Json Position(int position)
{
    return position > 0 ? Json(position) : Json(nullptr);
}

Json IntersectionsJson(const std::vector<TSeen> &before, const std::vector<TSeen> &after)
{
    Json list = Json::array();
    // Stops at the shorter of the two snapshots. Numbers in the output start at 1.
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        list.push_back({{"Number", i + 1},
                        {"OffsetBefore", JsonSingle(before[i].Offset)},
                        {"OffsetAfter", JsonSingle(after[i].Offset)},
                        {"LeftPhaseSeqBefore", before[i].LeftPhaseSeq},
                        {"LeftPhaseSeqAfter", after[i].LeftPhaseSeq}});
    return list;
}

class TOptimizeRunner
{
public:
    TOptimizeRunner(const TOptimizeOptions &options, TCliContext &context)
        : m_options(options)
        , m_context(context)
    { }

    // The options are checked before the file is opened. The bandwidth and the snapshot are taken
    // before optimising so the report can compare them, and only the optimise call is timed.
    void run()
    {
        if (!checkOptions())
            return;
        TNetwork network;
        if (!m_context.open(m_options.In, network))
            return;
        const int count = ArteryCount(network);
        // An artery outside 1..count fails. For example, with 3 arteries, --artery 4 reports "from
        // 1 to 3: 4". A file with no arteries makes every number fail.
        if (m_options.Artery < 1 || m_options.Artery > count)
            return fail("--artery must be a number from 1 to " + std::to_string(count) + ": "
                        + std::to_string(m_options.Artery));
        TDiagramArterial &artery = *ArteryByNumber(network, m_options.Artery);
        const TBandwidth bandsBefore = MeasureBandwidth(network, artery);
        const std::vector<TSeen> before = Seen(artery);

        // The command carries the network, the preferences and the prompter. Its other two members
        // are null here.
        const TOptimizeCommand command {network, m_context.prefs(), nullptr, &m_context.Prompter,
                                        nullptr};
        const auto start = std::chrono::steady_clock::now();
        TOptimizeOutcome outcome = optimise(command, artery);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A refusal sets the failure exit code and skips saving and the report, without a message
        // from this runner. Any other status is saved and reported.
        if (outcome.Status == TOptimizeStatus::Refused) {
            m_context.ExitCode = ExitFailure;
            return;
        }
        if (!m_context.save(m_options.Out, network, CurrentDiagramVersion))
            return;

        const bool transition = m_options.Method == "transition";
        Json optimum = nullptr;
        // Only the exact method fills m_optimum, through OptimizeMaxBandwidth. For every other
        // method the Optimum entry prints null.
        if (m_optimum)
            optimum = {{"Forward", Seconds(m_optimum->Forward)},
                       {"Reverse", Seconds(m_optimum->Reverse)},
                       {"Total", Seconds(m_optimum->Total())},
                       {"TwoWay", m_optimum->TwoWay},
                       {"Proven", m_optimum->Proven}};
        // Shift is reported only for transition. "After" bandwidth is measured again on the same
        // artery once the optimiser has changed it.
        const Json report {{"Method", m_options.Method},
                           {"Artery", m_options.Artery},
                           {"Seconds", std::round(seconds * 1000.0) / 1000.0},
                           {"StableIntersection", Position(outcome.Choice.Stable)},
                           {"KeyIntersection", Position(outcome.Choice.Key)},
                           {"Shift", transition ? Json(outcome.Shift) : Json(nullptr)},
                           {"Bandwidth",
                            {{"Before", BandwidthJson(bandsBefore)},
                             {"After", BandwidthJson(MeasureBandwidth(network, artery))},
                             {"Optimum", optimum}}},
                           {"Intersections", IntersectionsJson(before, Seen(artery))}};
        std::cout << report.dump() << '\n';
    }

private:
    // Dispatches on the method name. checkOptions has already limited the name to five values, so
    // the code after the exact branch handles only half-cycle and both.
    TOptimizeOutcome optimise(const TOptimizeCommand &command, TDiagramArterial &artery)
    {
        const std::string &method = m_options.Method;
        if (method == "transition")
            return MinimizePlanTransition(command);
        if (method == "fine-tune")
            return FineTuneArteryOffsets(command, artery);
        if (method == "exact") {
            TMaxBandOptions options;
            options.PhaseSequences = m_options.PhaseSequences;
            options.EqualBands = m_options.EqualBands;
            options.Seconds = m_options.Seconds;
            return OptimizeMaxBandwidth(command, artery, options, &m_optimum);
        }
        TOptimizeSettings settings;
        settings.OptimizePhaseSequences = m_options.PhaseSequences;
        settings.OptimizeSignalGroups = m_options.Sections > 0;
        if (m_options.Sections > 0)
            settings.SignalsPerGroup = m_options.Sections;
        TOptimizeOutcome outcome = OptimizeArteryOffsets(command, artery, settings);
        // Fine-tuning follows only when the half-cycle pass finished Done. The key intersection is
        // copied back from the half-cycle pass, because the fine-tune outcome replaces the whole
        // choice.
        if (method == "both" && outcome.Status == TOptimizeStatus::Done) {
            const TOptimizeChoice halfCycle = outcome.Choice;
            outcome = FineTuneArteryOffsets(command, artery);
            outcome.Choice.Key = halfCycle.Key;
        }
        return outcome;
    }

    // Checks method, sections and time limit in that order, and reports only the first that fails.
    // Returns true only when all three pass.
    bool checkOptions()
    {
        static const std::set<std::string> methods {"half-cycle", "fine-tune", "both", "exact",
                                                    "transition"};
        if (!methods.contains(m_options.Method))
            fail("--method must be half-cycle, fine-tune, both, exact or transition: "
                 + m_options.Method);
        else if (m_options.Sections != NoSections
                 && (m_options.Sections < TOptimizeSettings::MinSignalsPerGroup
                     || m_options.Sections > TOptimizeSettings::MaxSignalsPerGroup))
            fail("--sections must be a number from 2 to 100: "
                 + std::to_string(m_options.Sections));
        else if (!(m_options.Seconds > 0.0 && m_options.Seconds <= 3600.0))
            fail("--time-limit must be more than 0 and at most 3600 seconds");
        else
            return true;
        return false;
    }

    // Prints the message with the command's prefix and sets the failure exit code. Callers return
    // right after.
    void fail(const std::string &message)
    {
        std::cerr << "korva optimize: " << message << '\n';
        m_context.ExitCode = ExitFailure;
    }

    // Holds a reference to the options owned by the callback's shared_ptr. The runner lives only
    // for one callback, so the reference stays valid.
    const TOptimizeOptions &m_options;
    TCliContext &m_context;
    // Filled only by the exact method, and read when the report is built.
    std::optional<TMaxBandOptimum> m_optimum;
};

} // namespace

void AddOptimizeCommand(CLI::App &app, TCliContext &context)
{
    auto options = std::make_shared<TOptimizeOptions>();
    CLI::App *command = app.add_subcommand(
        "optimize",
        "Optimize the offsets of one artery and save the result. Methods: half-cycle (the "
        "half-cycle multiples from a key intersection), fine-tune (half-second nudges while "
        "the bands grow), both (the one, then the other), exact (the widest through bands) "
        "and transition (one shift of every offset of the document that makes their sum "
        "smallest). Prints the offsets, sequences and bandwidths before and after as JSON.");
    command->add_option("FILE", options->In, "The diagram file to open")->required();
    command->add_option("--artery", options->Artery, "The artery, numbered from 1")->required();
    command
        ->add_option("--method", options->Method,
                     "half-cycle, fine-tune, both, exact or transition")
        ->required();
    command->add_flag("--phase-sequences", options->PhaseSequences,
                      "Also choose the lead/lag sequences of the left turns");
    command->add_option("--sections", options->Sections,
                        "Optimize the artery in sections of this many signals (2 to 100); "
                        "without it, in one section");
    command->add_flag("--equal-bands", options->EqualBands,
                      "exact: make the bands of both directions equally wide");
    // The default of 60 comes from the options struct. checkOptions accepts only values above 0
    // and up to 3600.
    command->add_option("--time-limit", options->Seconds,
                        "exact: seconds after which the best solution found is kept, not "
                        "proven (default 60)");
    command->add_option("--out", options->Out, "The diagram file to write")->required();
    AddAcceptPartialFlag(*command, context);
    // A new runner is made for each invocation of the subcommand.
    command->callback([options, &context] { TOptimizeRunner(*options, context).run(); });
}

} // namespace korva
