/*
 * Builds the timings page: one row per approach with its phasing lists, a split cell per movement
 * and the permitted-left and right-turn-on-red boxes, followed by the phase rotation buttons and
 * the dual-ring picture. Phasing choices are dropped while the copy guards that approach's
 * phasing. Each split cell is enabled at every fill by the copy's rule for its movement. Every
 * action that changes the copy outside the bound fields commits pending typing first and refills
 * afterwards.
 */
#include "DualRingPicture.h"
#include "EditIntnPages.h"
#include "IntersectionParameterDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korva {

namespace {

// Movement words in control names, by MovementIndex.
constexpr const char *kMovementWord[MovementCount] = {"Through", "Left", "LagLeft", "Pedestrian"};

// Values 0..count-1 with texts from LeftPhaseSeqTextsId+i; the pedestrian list uses the first 3 of
// the same texts.
std::vector<std::pair<QString, int>> PhaseItems(int count)
{
    std::vector<std::pair<QString, int>> items;
    for (int i = 0; i < count; ++i)
        items.emplace_back(QString::fromLatin1(EnumText(LeftPhaseSeqTextsId + i).value_or("")), i);
    return items;
}

// Only the Right and Into approaches get a pedestrian phasing list and a pedestrian split.
bool HasPedestrian(int approach)
{
    return approach == DirRight || approach == DirInto;
}

// A phasing list of an approach and the rule its choice runs.
QComboBox *PhaseCombo(TEditIntnFields &f, int a, TEditField kind, const char *name, int count,
                      std::uint8_t ApproachRecord::*stored,
                      void (TIntersectionWorkingCopy::*rule)(int, std::uint8_t))
{
    TIntersectionWorkingCopy &copy = f.copy();
    // stored is a pointer to member, so one helper serves both LeftPhaseSeq and PedPhaseSeq.
    return f.combo(
        QString::fromLatin1(name)
            + QString::fromLatin1(ApproachSuffix[static_cast<std::size_t>(a)]),
        PhaseItems(count), {kind, a},
        [a, stored](const IntersectionLink &x) {
            return x.Approaches[static_cast<std::size_t>(a)].*stored;
        },
        [&copy, a, rule](int v) {
            // While phasingGuarded(a) holds, the rule is skipped, and the refill after the entry
            // puts the list back to the stored value.
            if (!copy.phasingGuarded(a))
                (copy.*rule)(a, static_cast<std::uint8_t>(v));
        });
}

// The split field, its "Fixed" box and its arrow button in one cell.
QWidget *SplitCell(const TEditIntnPageContext &page, int a, int m)
{
    TEditIntnFields &f = page.Fields;
    TIntersectionWorkingCopy &copy = f.copy();
    const TUnitsOfMeasure &units = page.Edit.Prefs.Units;
    const QString suffix = QString::fromLatin1(ApproachSuffix[static_cast<std::size_t>(a)]);
    const QString word = QString::fromLatin1(kMovementWord[m]);
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *arrow = new QPushButton;
    arrow->setObjectName(word + QStringLiteral("SplitBtn") + suffix);
    arrow->setToolTip(QStringLiteral("Phase & Movement Parameters"));
    arrow->setFlat(page.Edit.Prefs.Desktop.FlatMovementButtons);
    arrow->setMaximumWidth(36);
    // The typing is committed so the movement dialog sees it; the page is refilled only when the
    // dialog returns true.
    QObject::connect(arrow, &QPushButton::clicked, page.Dialog, [page, a, m] {
        page.Fields.commitPending();
        if (ExecMovementParameters(page.Dialog, page.Edit, page.Fields.copy(), a, m))
            page.Fields.fill();
    });
    // For movement 0 on approach 0 the name is "ThroughSplitRight"; the scale depends on the units
    // and the current cycle.
    auto *split = f.number(
        word + QStringLiteral("Split") + suffix, {TEditField::Split, a, m}, 100.0,
        [&units, &copy] { return SplitScale(units, copy.cycle()); },
        [a, m](const IntersectionLink &x) {
            return x.Approaches[static_cast<std::size_t>(a)]
                .Movements[static_cast<std::size_t>(m)]
                .Split;
        });
    auto *fixed = f.check(word + QStringLiteral("SplitFixed") + suffix, QStringLiteral("Fixed"),
                          {TEditField::SplitFixed, a, m});
    layout->addWidget(arrow);
    layout->addWidget(split);
    layout->addWidget(fixed);
    // At each fill the arrow shows the movement's SplitPhase, and the cell is enabled by the
    // movement's rule; the through movement stays enabled.
    f.onFill([&copy, arrow, cell, a, m] {
        const MovementRecord &mv = copy.record()
                                       .Approaches[static_cast<std::size_t>(a)]
                                       .Movements[static_cast<std::size_t>(m)];
        arrow->setText(QString::number(mv.SplitPhase));
        bool enabled = true;
        if (m == MvLeft)
            enabled = copy.leftEnabled(a);
        else if (m == MvLagLeft)
            enabled = copy.lagLeftEnabled(a);
        else if (m == MvPedestrian)
            enabled = copy.pedestrianEnabled(a);
        cell->setEnabled(enabled);
    });
    return cell;
}

QWidget *RotationButtons(TEditIntnFields &f)
{
    TIntersectionWorkingCopy &copy = f.copy();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    const std::pair<const char *, const char *> names[] = {
        {"RotatePhaseCWBtn", "Rotate Phase Numbers Clockwise"},
        {"RotatePhaseCCWBtn", "Rotate Phase Numbers Counterclockwise"},
        {"ReversePhaseArtery", "Reverse Phase Numbers along Artery"},
        {"ReversePhaseSideStreet", "Reverse Phase Numbers along Side Street"},
    };
    // Matched to names by index, so the two arrays must keep the same order.
    void (TIntersectionWorkingCopy::*rules[])() = {
        &TIntersectionWorkingCopy::rotatePhasesClockwise,
        &TIntersectionWorkingCopy::rotatePhasesCounterclockwise,
        &TIntersectionWorkingCopy::reversePhasesAlongArtery,
        &TIntersectionWorkingCopy::reversePhasesAlongSideStreet,
    };
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(names[i].second));
        button->setObjectName(QString::fromLatin1(names[i].first));
        auto rule = rules[i];
        // Without the commit, the fill after the rule would reload the fields and drop whatever
        // was still being typed.
        QObject::connect(button, &QPushButton::clicked, &f, [&f, &copy, rule] {
            f.commitPending();
            (copy.*rule)();
            f.fill();
        });
        layout->addWidget(button);
    }
    return row;
}

} // namespace

QWidget *BuildTimingsPage(const TEditIntnPageContext &page)
{
    TEditIntnFields &f = page.Fields;
    TIntersectionWorkingCopy &copy = f.copy();
    auto *widget = new QWidget;
    auto *grid = new QGridLayout;
    // Eight headers in grid columns 1..8; the last two stand blank over the check boxes.
    const char *headers[] = {"Left-Turn Phase",   "Ped. Phase", "Through", "Left-Turn",
                             "Lagging Left-Turn", "Pedestrian", "",        ""};
    for (int c = 0; c < 8; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(headers[c])), 0, c + 1);
    for (int a = 0; a < ApproachCount; ++a) {
        const QString suffix = QString::fromLatin1(ApproachSuffix[static_cast<std::size_t>(a)]);
        const int row = a + 1;
        grid->addWidget(ApproachLabel(f, a), row, 0);
        grid->addWidget(PhaseCombo(f, a, TEditField::LeftPhase, "LeftPhase", 6,
                                   &ApproachRecord::LeftPhaseSeq,
                                   &TIntersectionWorkingCopy::chooseLeftPhase),
                        row, 1);
        if (HasPedestrian(a))
            grid->addWidget(PhaseCombo(f, a, TEditField::PedPhase, "PedestrianPhase", 3,
                                       &ApproachRecord::PedPhaseSeq,
                                       &TIntersectionWorkingCopy::choosePedPhase),
                            row, 2);
        // Movement m goes to column 3+m, so the pedestrian split lands in column 6 on the Right
        // and Into rows only.
        for (int m = 0; m < MovementCount; ++m)
            if (m != MvPedestrian || HasPedestrian(a))
                grid->addWidget(SplitCell(page, a, m), row, 3 + m);
        grid->addWidget(f.check(QStringLiteral("PermittedLeft") + suffix,
                                QStringLiteral("&Permitted Left-Turn"),
                                {TEditField::PermittedLeft, a}),
                        row, 7);
        grid->addWidget(f.check(QStringLiteral("RightTurnOnRed") + suffix, QStringLiteral("RTOR"),
                                {TEditField::RightTurnOnRed, a}),
                        row, 8);
    }
    auto *ring = new TDualRingPicture(copy);
    ring->setObjectName(QStringLiteral("DualRingImagePaintBox"));
    // Choosing a sequence in the picture changes the copy directly, so the fields are refilled;
    // the picture itself is repainted at each fill.
    QObject::connect(ring, &TDualRingPicture::sequenceChosen, &f, [&f] { f.fill(); });
    f.onFill([ring] { ring->update(); });

    auto *layout = new QVBoxLayout(widget);
    layout->addLayout(grid);
    layout->addWidget(RotationButtons(f));
    layout->addWidget(ring, 1);
    return widget;
}

} // namespace korva
