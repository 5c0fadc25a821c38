/*
 * Builds the Green Bands tab of the intersection editor. It holds one group per arterial
 * direction, each with a row per band entry (action, offset, width) and a design-speed row, plus a
 * cross-street speeds group. Every field is made through TEditIntnFields: its read lambdas pick
 * values from the working copy's record. Its onFill callbacks retitle the groups and show or hide
 * band rows each time the fields are filled.
 */
#include "EditIntnPages.h"
#include "model/Units.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korva {

namespace {

// Entry words are indexed by band entry, and kLagLeftEntry is the index of "LagLeft".
constexpr const char *kEntryWord[BandEntryCount] = {"Through", "Left", "LagLeft", "Right"};
constexpr int kLagLeftEntry = 2;

// Action texts 0 through BAClipStart inclusive. Each carries its own index as item data, so the
// combo finds the stored action by value.
std::vector<std::pair<QString, int>> ActionItems()
{
    std::vector<std::pair<QString, int>> items;
    for (int i = 0; i <= BAClipStart; ++i)
        items.emplace_back(QString::fromLatin1(EnumText(BandActionTextsId + i).value_or("")), i);
    return items;
}

// One band entry's row: its action (none for the lagging left turn, which
// follows the left turn's), offset and width, shown as the copy allows.
void AddEntry(const TEditIntnPageContext &page, QGridLayout *grid, int row, int d, int e)
{
    TEditIntnFields &f = page.Fields;
    TIntersectionWorkingCopy &copy = f.copy();
    const TPreferences &prefs = page.Edit.Prefs;
    // Object names join the approach's suffix with the entry word.
    const QString name = QString::fromLatin1(ApproachSuffix[static_cast<std::size_t>(d)])
        + QString::fromLatin1(kEntryWord[e]);
    auto band = [d, e](const IntersectionLink &x) -> const BandParm & {
        return x.Bands[static_cast<std::size_t>(d)][static_cast<std::size_t>(e)];
    };
    auto *label = new QLabel(QString::fromLatin1(EnumText(BandEntryTextsId + e).value_or("")));
    std::vector<QWidget *> cells {label};
    // The lagging left turn gets an empty placeholder, so its offset and width stay in columns 2
    // and 3.
    if (e != kLagLeftEntry)
        cells.push_back(f.combo(
            QStringLiteral("BandAction") + name, ActionItems(), {TEditField::BandAction, d, e},
            [band](const IntersectionLink &x) { return band(x).BandAction; },
            [&copy, d, e](int v) { copy.chooseBandAction(d, e, static_cast<std::uint8_t>(v)); }));
    else
        cells.push_back(new QWidget);
    // The offset scale is rebuilt at every fill from the units and the copy's current cycle. The
    // width is in seconds with the configured number of decimals.
    auto *offset = f.number(
        QStringLiteral("Offset") + name, {TEditField::BandOffset, d, e}, 100.0,
        [&prefs, &copy] { return OffsetScale(prefs.Units, copy.cycle()); },
        [band](const IntersectionLink &x) { return band(x).BandOffset; });
    auto *width = f.number(
        QStringLiteral("Width") + name, {TEditField::BandWidth, d, e}, 10000.0,
        [&prefs] {
            return TFieldScale {1.0f, prefs.Layout.BandWidthDecimalPlaces};
        },
        [band](const IntersectionLink &x) { return band(x).BandWidth; });
    cells.push_back(offset);
    cells.push_back(width);
    for (std::size_t c = 0; c < cells.size(); ++c)
        grid->addWidget(cells[c], row, static_cast<int>(c));
    // The cells are captured by value. The whole row hides when the entry isn't shown, and offset
    // and width also need bandFieldsShown.
    f.onFill([&copy, cells, offset, width, d, e] {
        const bool shown = copy.bandEntryShown(d, e);
        for (QWidget *w : cells)
            w->setVisible(shown);
        offset->setVisible(shown && copy.bandFieldsShown(d, e));
        width->setVisible(shown && copy.bandFieldsShown(d, e));
    });
}

QGroupBox *DirectionGroup(const TEditIntnPageContext &page, int shownDirection)
{
    TEditIntnFields &f = page.Fields;
    const TPreferences &prefs = page.Edit.Prefs;
    const QString suffix =
        QString::fromLatin1(ApproachSuffix[static_cast<std::size_t>(shownDirection)]);
    auto *group = new QGroupBox;
    group->setObjectName(QStringLiteral("Band") + suffix);
    TIntersectionWorkingCopy &copy = f.copy();
    // The title is recomputed on every fill because the effective forward direction depends on
    // both the artery and the record.
    f.onFill([&copy, group, shownDirection] {
        const int forward = EffectiveDirection(copy.artery(), copy.record());
        const int name = ApproachDirectionName(forward, shownDirection);
        group->setTitle(QString::fromLatin1(EnumText(DirectionTextsId + name).value_or(""))
                        + QStringLiteral("-bound"));
    });
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Action")), 0, 1);
    grid->addWidget(new QLabel(QString::fromStdString(
                        UnitLabel("Offset ()", SplitUnitWord(prefs.Units.OffsetUnit)))),
                    0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Width (seconds)")), 0, 3);
    // Under left-hand traffic the turning entries of a direction are drawn
    // in the other one, and are edited there.
    const int turningFrom = prefs.Layout.DriveRule == 1 ? 1 - shownDirection : shownDirection;
    // Row 1, the through entry, always uses the shown direction. Rows 2 to 4 use turningFrom.
    AddEntry(page, grid, 1, shownDirection, 0);
    for (int e = 1; e < BandEntryCount; ++e)
        AddEntry(page, grid, 1 + e, turningFrom, e);

    auto *speed = new QHBoxLayout;
    speed->addWidget(new QLabel(QString::fromStdString(
        UnitLabel("Design &Speed ()", SpeedUnitShort(prefs.Units.SpeedUnit)))));
    speed->addWidget(f.number(
        QStringLiteral("Speed") + suffix, {TEditField::Speed, shownDirection}, 1000.0,
        [&prefs] { return SpeedScale(prefs.Units); },
        [shownDirection](const IntersectionLink &x) {
            return x.Approaches[static_cast<std::size_t>(shownDirection)].Speed;
        }));
    TEditIntnTripLogs &trips = page.TripLogs;
    speed->addWidget(TripLogButton(
        page, QStringLiteral("SpeedTripLogBtn") + suffix, QStringLiteral("..."),
        [&trips, shownDirection] { return trips.hasSpeed(shownDirection); },
        [&trips, shownDirection] { trips.SetSpeedExecute(shownDirection); }));
    // The speed row spans all four columns of row 5, below the header row and the four entry rows.
    grid->addLayout(speed, 5, 0, 1, 4);
    return group;
}

// Each approach from DirInto to DirOutOf gets a label and a speed field in two adjacent columns.
// DirInto, for example, takes columns 0 and 1.
QWidget *CrossSpeeds(const TEditIntnPageContext &page)
{
    TEditIntnFields &f = page.Fields;
    const TPreferences &prefs = page.Edit.Prefs;
    auto *group = new QGroupBox(QString::fromStdString(
        UnitLabel("Cross-Street Speeds ()", SpeedUnitShort(prefs.Units.SpeedUnit))));
    auto *grid = new QGridLayout(group);
    for (int a = DirInto; a <= DirOutOf; ++a) {
        grid->addWidget(ApproachLabel(f, a), 0, 2 * (a - DirInto));
        grid->addWidget(f.number(
                            QStringLiteral("Speed")
                                + QString::fromLatin1(ApproachSuffix[static_cast<std::size_t>(a)]),
                            {TEditField::Speed, a}, 1000.0,
                            [&prefs] { return SpeedScale(prefs.Units); },
                            [a](const IntersectionLink &x) {
                                return x.Approaches[static_cast<std::size_t>(a)].Speed;
                            }),
                        0, 2 * (a - DirInto) + 1);
    }
    return group;
}

} // namespace

QWidget *BuildBandsPage(const TEditIntnPageContext &page)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    auto *group = new QGroupBox(QStringLiteral("New Green Band Parameters"));
    auto *directions = new QHBoxLayout(group);
    // Right-bound group first, then left-bound. The stretch below keeps the groups at the top of
    // the page.
    directions->addWidget(DirectionGroup(page, DirRight));
    directions->addWidget(DirectionGroup(page, DirLeft));
    layout->addWidget(group);
    layout->addWidget(CrossSpeeds(page));
    layout->addStretch(1);
    return widget;
}

} // namespace korva
