/*
 * Edits one lane group's volume and saturation-flow inputs on a private copy of the intersection
 * (m_work). Every field writes straight into that copy's group record through edited(), and
 * refresh() then recomputes the factors and shows them beside their rows. The constructor sets
 * m_edit's approach and group before anything calls edited(), and it builds every row before the
 * first refresh(), which reads m_maneuvers and m_highest. On OK, edit() packs the edited record
 * together with the scope box's reach and item ticks, and ExecLaneGroupParameters passes that pack
 * to EditLaneGroupsFromEditor. Window placement is restored when the dialog is built and saved in
 * done().
 */
#include "LaneGroupDlg.h"

#include "IntersectionParameterDialogs.h"
#include "OptionFields.h"
#include "edit/IntersectionBulkEdits.h"
#include "model/DriveRule.h"
#include "model/Units.h"
#include "timing/Capacity.h"
#include "views/WindowPlacement.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korva {

namespace {

// "Lane Group Parameters, North-bound Left turn"; under left-hand traffic the
// turning groups trade names.
QString LaneGroupCaption(const TDiagramArterial &artery, const IntersectionLink &x, int approach,
                         int group, int driveRule)
{
    // When the group has no text, value_or("") gives an empty name, so the caption still forms
    // with only the direction.
    const std::string name =
        DriveRuleText(EnumText(LaneGroupTextsId + group).value_or(""), driveRule, true);
    return QStringLiteral("Lane Group Parameters, %1-bound %2")
        .arg(CompassName(artery, x, approach), QString::fromStdString(name));
}

// The row becomes the parent of the given widgets. Zero margins keep a compound row lined up with
// the single-widget rows in the grid.
QWidget *Row(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    return row;
}

} // namespace

TSatFlowAdjustFactDlg::TSatFlowAdjustFactDlg(const TDiagramArterial &artery,
                                             const IntersectionLink &x, const TPreferences &prefs,
                                             int approach, int group, TSettingsStore *store,
                                             QWidget *parent)
    : QDialog(parent)
    , m_work(x)
    , m_store(store)
{
    setObjectName(QStringLiteral("TSatFlowAdjustFactDlg"));
    setWindowTitle(LaneGroupCaption(artery, x, approach, group, prefs.Layout.DriveRule));
    m_edit.Approach = approach;
    m_edit.Group = group;
    // Initial is a snapshot of the group before any field changes it. It must come after Approach
    // and Group are set, because edited() indexes by them.
    m_edit.Initial = edited();
    // Volume and lane count are read once, here. The highest-lane-volume conversion uses them, and
    // they do not follow later edits in this dialog.
    const TAssembledApproach lanes = AssembleLaneGroups(m_work, approach);
    m_volume = lanes.Volumes[static_cast<std::size_t>(group)];
    m_lanes = lanes.Lanes[static_cast<std::size_t>(group)];

    // Reach 0 is this lane group and 1 is all lane groups; edit() reads reach 1 as AllGroups. The
    // dialog opens at reach 0.
    m_scope = new TParameterScopeBox(
        {QStringLiteral("this lane group"), QStringLiteral("all lane groups")}, 0, this);
    // The factor labels must exist before the rows are built, because numberRow and AddItemRow
    // take them through factor().
    for (std::size_t f = 0; f < m_factors.size(); ++f) {
        m_factors[f] = new QLabel(this);
        m_factors[f]->setObjectName(QStringLiteral("Factor%1").arg(f));
    }
    LaneGroupRecord &g = edited();
    const int lengthUnit = prefs.Units.VehicleLengthUnit;
    auto *grid = new QGridLayout;
    // No TFactor is passed, so shows stays FactorCount and the row gets no factor label.
    numberRow(grid, LgItemVolumeMultiplier, "VolumeMultiplier", QStringLiteral("Volume Multiplier"),
              2, 0.0, 100.0, g.VolumeMultiplier);
    numberRow(grid, LgItemPeakHourFactor, "PeakHourFactor", QStringLiteral("Peak Hour Factor"), 2,
              0.01, 1.0, g.PeakHourFactor, 1.0f, PeakHour);
    // Width is stored in one unit and shown times DistanceFactor. The maximum is scaled the same
    // way, so the limit stays 100 stored units. For example, with a factor of 2, a stored 6 shows
    // as 12, and an entry of 14 stores 7.
    numberRow(
        grid, LgItemAverageWidth, "AverageWidth",
        QString::fromStdString(UnitLabel("Average Lane Width ()", DistanceUnitWord(lengthUnit))),
        DistanceEntryDecimals(lengthUnit), 0.0, 100.0 * DistanceFactor(lengthUnit), g.AverageWidth,
        DistanceFactor(lengthUnit), Width);
    numberRow(grid, LgItemHeavyVehicles, "HeavyVehicles", QStringLiteral("Heavy Vehicles (%)"), 1,
              0.0, 100.0, g.HeavyVehicles, 1.0f, HeavyVehicles);
    // The pedestrian count is an integer stored through RoundToWord, so it cannot use numberRow,
    // which writes through a float reference.
    auto *peds =
        NumberField("ConflictingPeds", 0, 0.0, 65535.0, g.ConflictingPeds, [this](double v) {
            edited().ConflictingPeds = RoundToWord(v);
            refresh();
        });
    m_items[LgItemConflictingPeds] =
        AddItemRow(grid, m_scope, "ConflictingPeds",
                   QStringLiteral("Conflicting Pedestrians (per hour)"), peds);
    numberRow(grid, LgItemGrade, "Grade", QStringLiteral("Grade (%)"), 1, -100.0, 100.0, g.Grade,
              1.0f, Grade);
    buildParking(grid);
    numberRow(grid, LgItemBuses, "Buses", QStringLiteral("Buses Stopping (per hour)"), 1, 0.0,
              999.0, g.Buses, 1.0f, BusBlockage);
    auto *cbd = new QCheckBox(QStringLiteral("Central Business District"));
    cbd->setObjectName(QStringLiteral("IsCentralBusinessDistrict"));
    cbd->setChecked(g.IsCentralBusinessDistrict);
    connect(cbd, &QCheckBox::toggled, this, [this](bool on) {
        edited().IsCentralBusinessDistrict = on;
        refresh();
    });
    m_items[LgItemCentralBusinessDistrict] =
        AddItemRow(grid, m_scope, "CentralBusinessDistrict", QStringLiteral("Area Type"), cbd,
                   factor(AreaType));
    buildUtilization(grid);

    // refresh() checks m_buttons for null, so it can run before this line without touching the OK
    // button.
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_scope);
    layout->addWidget(m_buttons);
    // The first refresh fills the factor labels and sets which fields are enabled before the
    // dialog is shown.
    refresh();
    if (m_store)
        RestoreWindowPlacement(this, *m_store, QString::fromLatin1(LaneGroupPlacementName));
}

// Every field callback reaches the record through this, so edits land in m_work and never in the
// caller's intersection.
LaneGroupRecord &TSatFlowAdjustFactDlg::edited()
{
    return m_work.Approaches[static_cast<std::size_t>(m_edit.Approach)]
        .LaneGroups[static_cast<std::size_t>(m_edit.Group)];
}

// The lambda captures value by reference into m_work's group record, so it is valid for the
// dialog's lifetime. The field shows value times factor, and an entry is divided back by factor
// before it is stored.
QWidget *TSatFlowAdjustFactDlg::numberRow(QGridLayout *grid, int item, const char *name,
                                          const QString &caption, int decimals, double minimum,
                                          double maximum, float &value, float factor, TFactor shows)
{
    auto *field = NumberField(name, decimals, minimum, maximum, value * factor,
                              [this, &value, factor](double shown) {
                                  value = static_cast<float>(shown / factor);
                                  refresh();
                              });
    m_items[static_cast<std::size_t>(item)] = AddItemRow(
        grid, m_scope, name, caption, field, shows == FactorCount ? nullptr : this->factor(shows));
    return field;
}

// The parking check and the maneuver count share one item row, so one scope tick covers both.
// refresh() enables the count only while parking is checked.
void TSatFlowAdjustFactDlg::buildParking(QGridLayout *grid)
{
    LaneGroupRecord &g = edited();
    auto *parking = new QCheckBox(QStringLiteral("Parking Lane"));
    parking->setObjectName(QStringLiteral("HasParkingLane"));
    parking->setChecked(g.HasParkingLane);
    m_maneuvers =
        NumberField("ParkingManeuvers", 1, 0.0, 999.0, g.ParkingManeuvers, [this](double v) {
            edited().ParkingManeuvers = static_cast<float>(v);
            refresh();
        });
    connect(parking, &QCheckBox::toggled, this, [this](bool on) {
        edited().HasParkingLane = on;
        refresh();
    });
    auto *label = new QLabel(QStringLiteral("Maneuvers (per hour)"));
    m_items[LgItemParking] = AddItemRow(grid, m_scope, "Parking", QStringLiteral("Parking"),
                                        Row({parking, label, m_maneuvers}), factor(Parking));
}

// The spin shows the highest lane volume derived from the stored utilization factor, the group
// volume and the lane count. setValue runs before connect, so the starting value does not go
// through highestEntered.
void TSatFlowAdjustFactDlg::buildUtilization(QGridLayout *grid)
{
    LaneGroupRecord &g = edited();
    auto *useDefault = new QCheckBox(QStringLiteral("Use Default"));
    useDefault->setObjectName(QStringLiteral("UseDefaultLaneUtilization"));
    useDefault->setChecked(g.UseDefaultLaneUtilization);
    m_highest = new QSpinBox;
    m_highest->setObjectName(QStringLiteral("HighestLaneVolume"));
    m_highest->setRange(0, 65535);
    m_highest->setValue(HighestLaneVolume(m_volume, g.LaneUtilization, m_lanes));
    connect(m_highest, &QSpinBox::valueChanged, this, &TSatFlowAdjustFactDlg::highestEntered);
    connect(useDefault, &QCheckBox::toggled, this, [this](bool on) {
        edited().UseDefaultLaneUtilization = on;
        refresh();
    });
    auto *label = new QLabel(QStringLiteral("Highest Lane Volume"));
    m_items[LgItemLaneUtilization] =
        AddItemRow(grid, m_scope, "LaneUtilization", QStringLiteral("Lane Utilization"),
                   Row({useDefault, label, m_highest}), factor(LaneUtilization));
}

// When no factor can be computed, the entry counts as refused. A refused entry leaves
// LaneUtilization as it was.
void TSatFlowAdjustFactDlg::highestEntered(int highest)
{
    // Above the group's volume, or below its average per lane (a factor
    // above 1), the entry is refused and the factor stays.
    const std::optional<float> factor = LaneUtilizationFromHighest(m_volume, m_lanes, highest);
    const bool accepted = factor && *factor <= 1.0f;
    if (accepted)
        edited().LaneUtilization = *factor;
    // The refusal is kept as a dynamic property so that refresh(), which runs after every change,
    // can colour the spin and disable OK.
    m_highest->setProperty("refused", !accepted);
    refresh();
}

// This runs after every field change. It rebuilds the lane groups from the whole copy each time,
// so a change anywhere in the copy reaches the factors shown.
void TSatFlowAdjustFactDlg::refresh()
{
    const LaneGroupRecord &g = edited();
    m_maneuvers->setEnabled(g.HasParkingLane);
    m_highest->setEnabled(!g.UseDefaultLaneUtilization);
    // A refusal counts only while the spin is enabled. Ticking Use Default clears the red and
    // re-enables OK without clearing the property, and unticking it brings the refusal back.
    const bool refused = m_highest->isEnabled() && m_highest->property("refused").toBool();
    m_highest->setStyleSheet(refused ? QStringLiteral("color: red") : QString());
    if (m_buttons)
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!refused);

    const TSatFlowFactors f = LaneGroupFactors(
        m_work, m_edit.Approach, AssembleLaneGroups(m_work, m_edit.Approach), m_edit.Group);
    // The order must match TFactor, because factor(f) indexes m_factors. The peak hour factor is
    // shown as stored rather than computed.
    const std::array<double, FactorCount> values = {
        g.PeakHourFactor, f.Width,       f.HeavyVehicles, f.Grade,
        f.Parking,        f.BusBlockage, f.AreaType,      f.LaneUtilization};
    for (std::size_t i = 0; i < values.size(); ++i)
        m_factors[i]->setText(QString::asprintf("%.2f", values[i]));
}

// When the scope box is not limited to checked items, every item is marked for applying. Otherwise
// only the rows whose check is ticked are marked.
TLaneGroupEdit TSatFlowAdjustFactDlg::edit() const
{
    TLaneGroupEdit edit = m_edit;
    edit.AllGroups = m_scope->reach() == 1;
    edit.Scope = m_scope->scope();
    for (std::size_t i = 0; i < m_items.size(); ++i)
        edit.Items[i] = !m_scope->checkedItemsOnly() || m_items[i]->isChecked();
    edit.Edited = m_work.Approaches[static_cast<std::size_t>(m_edit.Approach)]
                      .LaneGroups[static_cast<std::size_t>(m_edit.Group)];
    return edit;
}

// done() runs for OK and Cancel alike, so the placement is saved either way.
void TSatFlowAdjustFactDlg::done(int result)
{
    if (m_store)
        SaveWindowPlacement(this, *m_store, QString::fromLatin1(LaneGroupPlacementName));
    QDialog::done(result);
}

// On Cancel this returns false and leaves copy untouched. After OK it compares the copy with a
// snapshot taken before the bulk edit.
bool ExecLaneGroupParameters(QWidget *parent, const TEditIntersectionContext &context,
                             TIntersectionWorkingCopy &copy, int approach, int laneGroup)
{
    TSatFlowAdjustFactDlg dialog(copy.artery(), copy.record(), context.Prefs, approach, laneGroup,
                                 SettingsOf(parent), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const IntersectionRecord before = copy.record();
    const TLaneGroupEdit edit = dialog.edit();
    const TBulkEditResult result = EditLaneGroupsFromEditor(context, copy, edit);
    // The result is true either when the edit reached all intersections and applied, since the
    // document then changed even if this copy may not have, or when this intersection's record
    // differs from the snapshot.
    return (edit.Scope.AllIntersections && result.Applied)
        || !(static_cast<const IntersectionRecord &>(copy.record()) == before);
}

} // namespace korva
