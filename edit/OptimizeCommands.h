#pragma once

// The optimisation commands on a document: each takes one undo entry,
// changes the offsets (and with the settings the lead/lag sequences),
// carries sequence changes to linked copies, marks the document modified
// and names the arteries whose drawings changed. A stop asked through the
// progress puts everything back as it was, with no entry.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"
#include "model/UndoRecorder.h"
#include "timing/OptimizeOffsets.h"

#include <vector>

namespace korva {

// Hears how far a command is; answering true stops it.
class TOptimizeProgress
{
public:
    virtual ~TOptimizeProgress() = default;
    virtual bool Step(double done) = 0;
};

enum class TOptimizeStatus {
    Done,
    Nothing, // an artery without intersections, or no shift to make
    Refused, // a message told why
    Stopped, // the progress asked to stop; everything is as before
};

struct TOptimizeOutcome
{
    TOptimizeStatus Status = TOptimizeStatus::Nothing;
    TOptimizeChoice Choice;
    double Shift = 0.0; // seconds, the plan transition
    std::vector<TDiagramArterial *> Redraw; // arteries whose drawing changed
};

// What an optimisation command works with.
struct TOptimizeCommand
{
    TNetwork &Network;
    const TPreferences &Prefs;
    TUndoRecorder *Recorder = nullptr;
    TPrompter *Prompter = nullptr; // told why a command refuses
    TOptimizeProgress *Progress = nullptr;
};

// The message of an artery whose cycle or speeds cannot be optimised.
inline constexpr const char *ZeroCycleOrSpeedText =
    "The offsets cannot be optimized while a cycle length or a speed of the artery is zero.";

// True when every cycle and arterial speed of the artery is a positive
// number; otherwise the prompter tells ZeroCycleOrSpeedText.
bool CheckOptimisable(const TOptimizeCommand &command, const TDiagramArterial &artery);

// Carries sequence changes to linked copies and progress to the command's
// listener, for the searches of timing/.
class TCommandHooks : public TOptimizeHooks
{
public:
    explicit TCommandHooks(const TOptimizeCommand &command)
        : m_command(command)
    { }
    void SequencesChanged(IntersectionLink &x) override;
    bool Progress(double done) override;

private:
    const TOptimizeCommand &m_command;
};

TOptimizeOutcome OptimizeArteryOffsets(const TOptimizeCommand &command, TDiagramArterial &artery,
                                       const TOptimizeSettings &settings);
TOptimizeOutcome FineTuneArteryOffsets(const TOptimizeCommand &command, TDiagramArterial &artery);
TOptimizeOutcome MinimizePlanTransition(const TOptimizeCommand &command);

} // namespace korva
