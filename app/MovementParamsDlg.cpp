/*
 * Builds and runs the dialog that edits one movement's timing parameters in an intersection
 * working copy. The constructor copies the movement record into m_edit as both Initial and Edited.
 * Each numeric field writes straight into a member of Edited as its value changes, and edit() then
 * adds the scope box's reach, scope and ticked items. ExecMovementParameters shows the dialog and
 * hooks in the trip logs' start-up lost time when there is one. It then passes the result to
 * EditMovementsFromEditor and reports the clearances that were not changed. Window placement is
 * restored when the dialog is built and saved however it closes.
 */
#include "MovementParamsDlg.h"

#include "EditIntnTripLogs.h"
#include "IntersectionParameterDialogs.h"
#include "ScrollableWarning.h"
#include "edit/IntersectionBulkEdits.h"
#include "timing/TimingChecks.h"
#include "views/WindowPlacement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace korva {

namespace {

// ", North-bound Left-Turn (Phase 5)", or for the pedestrians ", North-South
// Pedestrian".
QString MovementCaption(const TDiagramArterial &artery, const IntersectionLink &x, int approach,
                        int movement, int driveRule)
{
    const QString title = QStringLiteral("Phase & Movement Parameters, ");
    // Vehicle movements take their name from MovementName, which also depends on the drive rule.
    if (movement != MvPedestrian)
        return title
            + QString::fromStdString(MovementName(artery, x, approach, movement, driveRule));
    // A pedestrian caption names both compass directions of the crossing, the approach and its
    // opposite, then the movement's text; an unknown text leaves that part blank.
    return title
        + QStringLiteral("%1-%2 %3")
              .arg(CompassName(artery, x, approach),
                   CompassName(artery, x, OppositeDirection(approach)),
                   QString::fromLatin1(EnumText(MovementTextsId + movement).value_or("")));
}

} // namespace

TMovementParametersForm::TMovementParametersForm(
    const TNetwork &network, const TDiagramArterial &artery, const IntersectionLink &x,
    const TPreferences &prefs, int approach, int movement, TSettingsStore *store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("TMovementParametersForm"));
    setWindowTitle(MovementCaption(artery, x, approach, movement, prefs.Layout.DriveRule));
    m_edit.Approach = approach;
    m_edit.Movement = movement;
    // Initial keeps the record as it was opened, and Edited starts as a copy of it. The fields
    // below hold references into Edited, which stays valid because m_edit is a member of the
    // dialog.
    m_edit.Initial = x.Approaches[static_cast<std::size_t>(approach)]
                         .Movements[static_cast<std::size_t>(movement)];
    m_edit.Edited = m_edit.Initial;
    m_edit.SplitDecimals = prefs.Units.SplitDecimals;

    // The item check boxes that each row adds belong to this box, which also decides how far the
    // edit reaches.
    m_scope =
        new TParameterScopeBox({QStringLiteral("this movement"), QStringLiteral("all movements"),
                                QStringLiteral("all movements with this phase number")},
                               MovementsWithThisPhase, this);
    const bool pedestrian = movement == MvPedestrian;
    // Split and clearance times are capped at three quarters of the network cycle; with a
    // 100-second cycle those spin boxes stop at 75 s. The lost times below use a fixed 99.9 s cap
    // instead.
    const double limit = 0.75 * network.Parameters.CycleLength;
    MovementRecord &e = m_edit.Edited;
    auto *grid = new QGridLayout;
    addRow(grid, MvItemSplitMin, "SplitMin", QStringLiteral("Minimum Split (seconds)"), limit,
           e.SplitMin);
    addRow(grid, MvItemYellow, "SplitYellow", QStringLiteral("Yellow Time (seconds)"), limit,
           e.SplitYellow);
    addRow(grid, MvItemRed, "SplitRed", QStringLiteral("All-Red Time (seconds)"), limit,
           e.SplitRed);
    // The pedestrians' flashing don't walk is kept where the others keep
    // their yellow.
    if (pedestrian)
        e.FlashingDontWalkTime = 0.0f;
    // For pedestrians this row edits SplitYellow, and their own Yellow row is hidden below, so the
    // two rows never compete for the same value.
    addRow(grid, MvItemFlashingDontWalk, "FlashingDontWalkTime",
           QStringLiteral("Flashing Don't Walk (seconds)"), limit,
           pedestrian ? e.SplitYellow : e.FlashingDontWalkTime);
    // Enabled while the trip logs give a start-up lost time.
    m_tripLog = new QPushButton(QStringLiteral("..."));
    m_tripLog->setObjectName(QStringLiteral("StartUpLostTimeTripLogBtn"));
    m_tripLog->setEnabled(false);
    // The field is looked up at click time from m_rows, which addRow fills only after this
    // connection is made. With no chooser, or when the chooser returns nothing, the field is left
    // unchanged.
    connect(m_tripLog, &QPushButton::clicked, this, [this] {
        const auto seconds = m_chooseLostTime ? m_chooseLostTime() : std::nullopt;
        auto *field = qobject_cast<QDoubleSpinBox *>(
            m_rows[static_cast<std::size_t>(MvItemStartUpLostTime)][1]);
        if (seconds && field)
            field->setValue(*seconds);
    });
    addRow(grid, MvItemStartUpLostTime, "StartUpLostTime",
           QStringLiteral("Start-Up Lost Time (seconds)"), 99.9, e.StartUpLostTime, m_tripLog);
    addRow(grid, MvItemClearanceLostTime, "ClearanceLostTime",
           QStringLiteral("Clearance Lost Time (seconds)"), 99.9, e.ClearanceLostTime);
    // The phase number takes whole values from 0 to 255, so the cast to uint8_t cannot wrap. It is
    // not entered in m_rows, so it is never hidden.
    auto *phase = NumberField("SplitPhase", 0, 0.0, 255.0, e.SplitPhase, [this](double v) {
        m_edit.Edited.SplitPhase = static_cast<std::uint8_t>(v);
    });
    m_items[MvItemPhase] =
        AddItemRow(grid, m_scope, "SplitPhase", QStringLiteral("Phase Number"), phase);
    // Pedestrians keep no yellow, start-up or clearance lost time of their own, so those rows are
    // hidden. Null entries are rows without an extra widget.
    if (pedestrian)
        for (int item : {MvItemYellow, MvItemStartUpLostTime, MvItemClearanceLostTime})
            for (QWidget *w : m_rows[static_cast<std::size_t>(item)])
                if (w)
                    w->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_scope);
    layout->addWidget(buttons);
    if (m_store)
        RestoreWindowPlacement(this, *m_store, QString::fromLatin1(MovementPlacementName));
}

void TMovementParametersForm::addRow(QGridLayout *grid, int item, const char *name,
                                     const QString &caption, double maximum, float &value,
                                     QWidget *after)
{
    // The field shows one decimal place and ranges from 0 to maximum. Its callback writes through
    // the reference into m_edit.Edited, so edit() sees every change without reading the widgets.
    auto *field = NumberField(name, 1, 0.0, maximum, value,
                              [&value](double v) { value = static_cast<float>(v); });
    const auto slot = static_cast<std::size_t>(item);
    m_items[slot] = AddItemRow(grid, m_scope, name, caption, field, after);
    // The row's widgets are kept together so they can be hidden as one, or the field found later
    // by its item.
    m_rows[slot] = {m_items[slot], field, after};
}

void TMovementParametersForm::setStartUpLostTimeSource(
    std::function<std::optional<double>()> choose)
{
    m_chooseLostTime = std::move(choose);
    // An empty function keeps the button disabled.
    m_tripLog->setEnabled(static_cast<bool>(m_chooseLostTime));
}

TMovementEdit TMovementParametersForm::edit() const
{
    TMovementEdit edit = m_edit;
    edit.Reach = static_cast<TMovementReach>(m_scope->reach());
    edit.Scope = m_scope->scope();
    // With checkedItemsOnly off, every item applies. With it on, only the ticked items apply, so
    // an unticked value stays out of the edit even if it was changed.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        edit.Items[i] = !m_scope->checkedItemsOnly() || m_items[i]->isChecked();
    return edit;
}

void TMovementParametersForm::done(int result)
{
    // Placement is saved on OK and Cancel alike, since every close goes through done.
    if (m_store)
        SaveWindowPlacement(this, *m_store, QString::fromLatin1(MovementPlacementName));
    QDialog::done(result);
}

TScrollableWarning RejectedClearanceWarning(const TMovementEditResult &result, int driveRule)
{
    TScrollableWarning warning;
    warning.Caption = RejectedClearanceCaption;
    warning.Text = RejectedClearanceText;
    warning.Lines = RejectedClearanceLines(result, driveRule);
    return warning;
}

bool ExecMovementParameters(QWidget *parent, const TEditIntersectionContext &context,
                            TIntersectionWorkingCopy &copy, int approach, int movement)
{
    TMovementParametersForm dialog(context.Network, copy.artery(), copy.record(), context.Prefs,
                                   approach, movement, SettingsOf(parent), parent);
    // The runs give lost times at the artery's through greens, by direction.
    TEditIntnTripLogs *trips = EditorTripLogs(parent);
    // Vehicle movements are offered a lost time only when the trip logs have one for this
    // approach. Capturing dialog by reference holds because the chooser is only called while exec
    // runs.
    if (trips && movement != MvPedestrian && trips->hasStartUpLostTime(approach))
        dialog.setStartUpLostTimeSource(
            [trips, approach, &dialog] { return trips->ChooseStartUpLostTime(approach, &dialog); });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The record is copied before the edit is applied, so a change to this intersection can be
    // found afterwards by comparison.
    const IntersectionRecord before = copy.record();
    const TMovementEdit edit = dialog.edit();
    const TMovementEditResult result = EditMovementsFromEditor(context, copy, edit);
    ShowScrollableWarning(RejectedClearanceWarning(result, context.Prefs.Layout.DriveRule), parent);
    // An edit applied to all intersections can leave this copy equal to before yet change others,
    // so it counts as a change; otherwise only a difference in this record does.
    return (edit.Scope.AllIntersections && result.Applied)
        || !(static_cast<const IntersectionRecord &>(copy.record()) == before);
}

} // namespace korva
