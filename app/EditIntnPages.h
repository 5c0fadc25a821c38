#pragma once

// The five pages of the intersection editor. Each builds its controls on the
// dialog's bound fields; the names of the controls are those the checks and
// the tests find them by.

#include "EditIntnFields.h"
#include "EditIntnTripLogs.h"
#include "edit/EditIntersection.h"

#include <QString>
#include <array>

class QLabel;
class QPushButton;
class QWidget;

namespace korva {

struct TEditIntnPageContext
{
    TEditIntnFields &Fields;
    const TEditIntersectionContext &Edit;
    QWidget *Dialog; // parent of the dialogs the pages open
    TEditIntnTripLogs &TripLogs;
};

// The endings of the approach controls' names ("ThroughSplitRight").
inline constexpr std::array<const char *, ApproachCount> ApproachSuffix = {"Right", "Left", "Into",
                                                                           "Outof"};
// The lane groups' words in control names: Through, Left, Right.
inline constexpr std::array<const char *, LaneGroupCount> LaneGroupWord = {"Through", "Left",
                                                                           "Right"};

// A label showing the approach's compass (or relative) name, kept up to date.
QLabel *ApproachLabel(TEditIntnFields &fields, int approach);
// A button that waits, disabled, for the positions or the volume files.
QPushButton *WaitingButton(const QString &name, const QString &caption);
// A button that sets a value from the trip logs, enabled at each fill while
// runs give one.
QPushButton *TripLogButton(const TEditIntnPageContext &page, const QString &name,
                           const QString &caption, std::function<bool()> available,
                           std::function<void()> set);
// The lane groups in the order they are laid out from left to right (mirrored
// under left-hand traffic).
std::array<int, LaneGroupCount> LaneGroupColumns(int driveRule);

QWidget *BuildNamePage(const TEditIntnPageContext &page);
QWidget *BuildTimingsPage(const TEditIntnPageContext &page);
QWidget *BuildBandsPage(const TEditIntnPageContext &page);
QWidget *BuildLanesPage(const TEditIntnPageContext &page);
QWidget *BuildVolumesPage(const TEditIntnPageContext &page);

} // namespace korva
