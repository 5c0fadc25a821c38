/*
 * Provides the helpers every page shares and builds the name page. ApproachLabel, TripLogButton
 * and CycleChoice each register an onFill refresher, so labels, button enabling and the effective
 * cycle text follow the working copy after any entry. The name page's number fields take their
 * scale from the unit preferences, and the offset's scale also takes the copy's current cycle.
 * Lists carry stored values as item data, and choices go through the copy's choose and switch
 * rules.
 */
#include "EditIntnPages.h"
#include "model/Units.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace korva {

QLabel *ApproachLabel(TEditIntnFields &fields, int approach)
{
    auto *label = new QLabel;
    // The text is recomputed at every fill: the effective forward direction from the artery and
    // the record, then this approach's name under it; missing text gives an empty label.
    fields.onFill([&fields, label, approach] {
        const TIntersectionWorkingCopy &copy = fields.copy();
        const int forward = EffectiveDirection(copy.artery(), copy.record());
        const int name = ApproachDirectionName(forward, approach);
        label->setText(QString::fromLatin1(EnumText(DirectionTextsId + name).value_or("")));
    });
    return label;
}

QPushButton *WaitingButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setEnabled(false);
    return button;
}

QPushButton *TripLogButton(const TEditIntnPageContext &page, const QString &name,
                           const QString &caption, std::function<bool()> available,
                           std::function<void()> set)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    // The dialog is the connection's context object, so the click handler stops being called once
    // the dialog is destroyed.
    QObject::connect(button, &QPushButton::clicked, page.Dialog, std::move(set));
    // Enabling is re-evaluated at every fill, and so after every entry.
    page.Fields.onFill(
        [button, available = std::move(available)] { button->setEnabled(available()); });
    return button;
}

std::array<int, LaneGroupCount> LaneGroupColumns(int driveRule)
{
    // Drive rule 1 mirrors the order so the right-turn group is leftmost; every other value puts
    // the left-turn group first.
    if (driveRule == 1)
        return {LgRightTurn, LgThrough, LgLeftTurn};
    return {LgLeftTurn, LgThrough, LgRightTurn};
}

namespace {

// Item values run from first to first+count-1, each labelled by text id textsId+i; missing texts
// give empty captions.
std::vector<std::pair<QString, int>> EnumItems(int textsId, int count, int first = 0)
{
    std::vector<std::pair<QString, int>> items;
    for (int i = first; i < first + count; ++i)
        items.emplace_back(QString::fromLatin1(EnumText(textsId + i).value_or("")), i);
    return items;
}

QWidget *CycleChoice(TEditIntnFields &fields)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *group = new QButtonGroup(row);
    const char *captions[] = {"&Full", "&Half", "D&ouble"};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(QString::fromLatin1(captions[i]));
        button->setObjectName(QStringLiteral("AdjustedCycle%1").arg(i));
        group->addButton(button, i);
        layout->addWidget(button);
    }
    auto *effective = new QLabel;
    effective->setObjectName(QStringLiteral("EffectiveCycle"));
    layout->addWidget(effective);
    TIntersectionWorkingCopy &copy = fields.copy();
    // The radio ids 0, 1 and 2 are the stored AdjustedCycle values, and a click runs
    // chooseAdjustedCycle.
    fields.choice(
        group, [](const IntersectionLink &x) { return x.AdjustedCycle; },
        [&copy](int choice) { copy.chooseAdjustedCycle(static_cast<std::uint8_t>(choice)); });
    // Refreshed at each fill so the effective cycle follows a new choice.
    fields.onFill([&copy, effective] {
        effective->setText(QString::fromStdString(copy.effectiveCycleText()));
    });
    return row;
}

} // namespace

QWidget *BuildNamePage(const TEditIntnPageContext &page)
{
    TEditIntnFields &f = page.Fields;
    TIntersectionWorkingCopy &copy = f.copy();
    const TUnitsOfMeasure &units = page.Edit.Prefs.Units;
    auto *widget = new QWidget;
    auto *form = new QFormLayout(widget);

    form->addRow(QStringLiteral("&Name"), f.text(QStringLiteral("NameOfInt"), TEditField::Name));
    auto *distanceRow = new QHBoxLayout;
    // The scale comes from the unit preferences through a lambda, and distances may go up to
    // 1.0e7.
    distanceRow->addWidget(f.number(
        QStringLiteral("Distance"), {TEditField::Distance}, 1.0e7,
        [&units] { return DistanceScale(units); },
        [](const IntersectionLink &x) { return x.Distance; }));
    TEditIntnTripLogs &trips = page.TripLogs;
    distanceRow->addWidget(TripLogButton(
        page, QStringLiteral("GetDistanceFromTripLogsBtn"), QStringLiteral("Get from Trip Logs..."),
        [&trips] { return trips.hasDistance(); }, [&trips] { trips.SetDistanceExecute(); }));
    form->addRow(
        QString::fromStdString(UnitLabel("&Distance ()", DistanceUnitWord(units.DistanceUnit))),
        distanceRow);
    // The maximum 2147483647 is the largest 32-bit signed integer.
    form->addRow(QStringLiteral("&ID Number"),
                 f.number(
                     QStringLiteral("IDNumber"), {TEditField::IDNumber}, 2147483647.0,
                     [] { return TFieldScale {}; },
                     [](const IntersectionLink &x) { return static_cast<float>(x.IDNumber); }));
    form->addRow(QStringLiteral("Cycle Length"), CycleChoice(f));
    form->addRow(QStringLiteral("Offset &Reference Point"),
                 f.combo(
                     QStringLiteral("OffsetReference"), EnumItems(OffsetReferenceTextsId, 9),
                     {TEditField::OffsetReference},
                     [](const IntersectionLink &x) { return x.OffsetReference; },
                     [&copy](int v) { copy.chooseOffsetReference(static_cast<std::uint8_t>(v)); }));
    // Each button takes the offset from the travel times of its direction:
    // "Right" (0) from the previous intersection, "Left" (1) from the next.
    const auto offsetButton = [&page, &trips](int d) {
        return TripLogButton(
            page, QStringLiteral("OffsetBtn") + QString::fromLatin1(ApproachSuffix[std::size_t(d)]),
            QStringLiteral("..."), [&trips, d] { return trips.hasOffset(d); },
            [&trips, d] { trips.SetOffsetExecute(d); });
    };
    auto *offsetRow = new QHBoxLayout;
    // The button for direction 1 sits before the field and the one for direction 0 after it.
    offsetRow->addWidget(offsetButton(1));
    // The offset's scale depends on the units and on the copy's current cycle, so it changes when
    // the cycle choice does.
    offsetRow->addWidget(f.number(
        QStringLiteral("Offset"), {TEditField::Offset}, 100.0,
        [&units, &copy] { return OffsetScale(units, copy.cycle()); },
        [](const IntersectionLink &x) { return x.Offset; }));
    offsetRow->addWidget(offsetButton(0));
    form->addRow(QString::fromStdString(UnitLabel("O&ffset ()", SplitUnitWord(units.OffsetUnit))),
                 offsetRow);
    // Turning the box runs switchSideStreet instead of storing the flag directly.
    form->addRow(f.switchBox(
        QStringLiteral("OffsetForSideStreet"), QStringLiteral("References &Side-Street Movement"),
        [](const IntersectionLink &x) { return x.OffsetForSideStreet; },
        [&copy](bool on) { copy.switchSideStreet(on); }));
    form->addRow(QStringLiteral("&Memo"), f.text(QStringLiteral("Memo"), TEditField::Notes));
    // Four compass names with values DirNorth..DirNorth+3, preceded by "Same as Artery" with
    // stored value 0.
    auto directions = EnumItems(DirectionTextsId, 4, DirNorth);
    directions.insert(directions.begin(), {QStringLiteral("Same as Artery"), 0});
    form->addRow(
        QStringLiteral("Direction of \"Right\""),
        f.combo(
            QStringLiteral("OrientationOfRight"), directions, {TEditField::ForwardDirection},
            [](const IntersectionLink &x) { return x.ForwardDirection; },
            [&copy](int v) { copy.chooseForwardDirection(static_cast<std::uint8_t>(v)); }));
    // Created disabled.
    form->addRow(WaitingButton(QStringLiteral("GPSPositionBtn"), QStringLiteral("Coordinates...")));
    return widget;
}

} // namespace korva
