/*
 * Builds the lanes page and the volumes page of the intersection editor. Every number, check box
 * and list is made through the shared bound fields, so each control is loaded from the working
 * copy at every fill and writes back through the copy's rules. Redraws and read-only switching are
 * registered with onFill and run after the controls have their values. Columns follow
 * LaneGroupColumns, so the group order mirrors with the drive rule. The volumes page keeps one
 * shared flag for showing ideal or adjusted saturation flows, which its radio buttons flip before
 * a refill.
 */
#include "EditIntnPages.h"
#include "IntersectionParameterDialogs.h"
#include "LanePicture.h"
#include "timing/Capacity.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace korva {

namespace {

// Indexed by lane group, not by screen column, so the header loops look the caption up through
// columns[c].
constexpr const char *kGroupCaption[LaneGroupCount] = {"Through", "Left-Turn", "Right-Turn"};

QString Suffix(int a)
{
    // The std::array subscript is unchecked, so a must lie in 0..ApproachCount-1.
    return QString::fromLatin1(ApproachSuffix[static_cast<std::size_t>(a)]);
}

QString Word(int g)
{
    return QString::fromLatin1(LaneGroupWord[static_cast<std::size_t>(g)]);
}

// Reads from the record x that the fill passes in, so the read lambdas below never hold a record
// of their own.
const LaneGroupRecord &Group(const IntersectionLink &x, int a, int g)
{
    return x.Approaches[static_cast<std::size_t>(a)].LaneGroups[static_cast<std::size_t>(g)];
}

// Each call yields a default-constructed TFieldScale, used for counts and flows that are shown as
// stored.
TEditIntnFields::TScale Plain()
{
    return [] {
        return TFieldScale {};
    };
}

// Items are the three group captions with values 0..LaneGroupCount-1, plus "None" with value
// LaneGroupCount; with three groups, a stored ShowQueue of 3 shows "None".
QComboBox *ShowQueue(TEditIntnFields &f, int a)
{
    TIntersectionWorkingCopy &copy = f.copy();
    std::vector<std::pair<QString, int>> items;
    for (int g = 0; g < LaneGroupCount; ++g)
        items.emplace_back(QString::fromLatin1(kGroupCaption[g]), g);
    items.emplace_back(QStringLiteral("None"), LaneGroupCount);
    // A choice is not stored directly; it runs chooseShowQueue, so the copy's rule decides what
    // else changes before the refill.
    return f.combo(
        QStringLiteral("ShowQueue") + Suffix(a), items, {TEditField::ShowQueue, a},
        [a](const IntersectionLink &x) {
            return x.Approaches[static_cast<std::size_t>(a)].ShowQueue;
        },
        [&copy, a](int g) { copy.chooseShowQueue(a, static_cast<std::uint8_t>(g)); });
}

} // namespace

QWidget *BuildLanesPage(const TEditIntnPageContext &page)
{
    TEditIntnFields &f = page.Fields;
    const int driveRule = page.Edit.Prefs.Layout.DriveRule;
    auto *widget = new QWidget;
    auto *grid = new QGridLayout;
    // Header row 0 puts group columns[c] in grid column 1+c, because column 0 holds the approach
    // labels.
    const auto columns = LaneGroupColumns(driveRule);
    for (std::size_t c = 0; c < columns.size(); ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(kGroupCaption[columns[c]])), 0,
                        1 + static_cast<int>(c));
    for (int a = 0; a < ApproachCount; ++a) {
        grid->addWidget(ApproachLabel(f, a), a + 1, 0);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int g = columns[c];
            auto *cell = new QHBoxLayout;
            // For approach 0 and the group whose word is "Left", the name is "NumLanesLeftRight";
            // counts may go up to 65535.
            cell->addWidget(f.number(QStringLiteral("NumLanes") + Word(g) + Suffix(a),
                                     {TEditField::NumLanes, a, g}, 65535.0, Plain(),
                                     [a, g](const IntersectionLink &x) {
                                         return static_cast<float>(Group(x, a, g).NumOfLanes);
                                     }));
            // Only the turn groups get a "Shared" box; the through group has none.
            if (g != LgThrough)
                cell->addWidget(f.check(QStringLiteral("LanesShared") + Word(g) + Suffix(a),
                                        QStringLiteral("Shared"), {TEditField::LanesShared, a, g}));
            grid->addLayout(cell, a + 1, 1 + static_cast<int>(c));
        }
    }
    auto *queues = new QGroupBox(QStringLiteral("Show Queue of Lane Group"));
    auto *queueRow = new QHBoxLayout(queues);
    // Only the approaches from DirRight to DirLeft, inclusive, get a show-queue list.
    for (int a = DirRight; a <= DirLeft; ++a) {
        queueRow->addWidget(ApproachLabel(f, a));
        queueRow->addWidget(ShowQueue(f, a));
    }
    // The picture draws from a reference to the copy's record and is only told to repaint at each
    // fill, so it follows every entry.
    auto *picture = new TLanePicture(f.copy().record(), driveRule);
    picture->setObjectName(QStringLiteral("LanePicture"));
    f.onFill([picture] { picture->update(); });

    auto *layout = new QVBoxLayout(widget);
    layout->addLayout(grid);
    layout->addWidget(queues);
    layout->addWidget(picture, 1);
    return widget;
}

QWidget *BuildVolumesPage(const TEditIntnPageContext &page)
{
    TEditIntnFields &f = page.Fields;
    TIntersectionWorkingCopy &copy = f.copy();
    const TPreferences &prefs = page.Edit.Prefs;
    // Shared so that the flow fields' read lambdas, the read-only refresher and the radio handler
    // all see one flag; it starts true when ShowSatFlow is 1 and is never written back to the
    // preferences.
    auto actual = std::make_shared<bool>(prefs.Desktop.ShowSatFlow == 1);
    auto *widget = new QWidget;
    auto *grid = new QGridLayout;
    const auto columns = LaneGroupColumns(prefs.Layout.DriveRule);
    for (std::size_t c = 0; c < columns.size(); ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(kGroupCaption[columns[c]])), 0,
                        1 + 2 * static_cast<int>(c), 1, 2);
    std::vector<TScaledSimpleField *> flows;
    for (int a = 0; a < ApproachCount; ++a) {
        grid->addWidget(ApproachLabel(f, a), a + 1, 0);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const int g = columns[c];
            // For c = 1 the volume goes to column 3 and the flow cell to column 4.
            const int col = 1 + 2 * static_cast<int>(c);
            grid->addWidget(f.number(QStringLiteral("%1Volume%2").arg(Word(g), Suffix(a)),
                                     {TEditField::Volume, a, g}, 65535.0, Plain(),
                                     [a, g](const IntersectionLink &x) {
                                         return static_cast<float>(Group(x, a, g).Volume);
                                     }),
                            a + 1, col);
            // In ideal mode the field reads the group's stored IdealSatFlow; otherwise it reads
            // entry g of the adjusted flows for approach a at the copy's current cycle.
            auto *flow =
                f.number(QStringLiteral("%1Capacity%2").arg(Word(g), Suffix(a)),
                         {TEditField::IdealSatFlow, a, g}, 65535.0, Plain(),
                         [&copy, actual, a, g](const IntersectionLink &x) {
                             if (!*actual)
                                 return static_cast<float>(Group(x, a, g).IdealSatFlow);
                             return static_cast<float>(AdjustedSaturationFlows(
                                 x, copy.cycle(), a, EditorSatFlows)[static_cast<std::size_t>(g)]);
                         });
            flows.push_back(flow);
            auto *params = new QPushButton(QStringLiteral("..."));
            params->setObjectName(QStringLiteral("%1SatFlowBtn%2").arg(Word(g), Suffix(a)));
            params->setToolTip(QStringLiteral("Lane Group Parameters"));
            params->setFlat(prefs.Desktop.FlatMovementButtons);
            // Typing is committed first so the parameters dialog works on current values; the page
            // is refilled only when the dialog returns true.
            QObject::connect(params, &QPushButton::clicked, page.Dialog, [page, a, g] {
                page.Fields.commitPending();
                if (ExecLaneGroupParameters(page.Dialog, page.Edit, page.Fields.copy(), a, g))
                    page.Fields.fill();
            });
            auto *cell = new QHBoxLayout;
            cell->addWidget(flow);
            cell->addWidget(params);
            grid->addLayout(cell, a + 1, col + 1);
        }
    }
    // After each fill the flow fields are read-only while adjusted flows are shown, so only ideal
    // flows can be typed.
    f.onFill([flows, actual] {
        for (TScaledSimpleField *flow : flows)
            flow->setReadOnly(*actual);
    });

    auto *downstream = new QGroupBox(QStringLiteral("Downstream Saturation Flow"));
    auto *downRow = new QHBoxLayout(downstream);
    for (int a = DirRight; a <= DirLeft; ++a) {
        downRow->addWidget(ApproachLabel(f, a));
        downRow->addWidget(f.number(
            QStringLiteral("DownStreamSaturation") + Suffix(a), {TEditField::DownStreamCapacity, a},
            65535.0, Plain(), [a](const IntersectionLink &x) {
                return static_cast<float>(
                    x.Approaches[static_cast<std::size_t>(a)].DownStreamCapacity);
            }));
    }
    auto *show = new QGroupBox(QStringLiteral("Saturation Flows"));
    show->setObjectName(QStringLiteral("ShowSatFlow"));
    auto *showRow = new QHBoxLayout(show);
    auto *buttons = new QButtonGroup(show);
    const char *captions[] = {"&Ideal, Per-lane", "A&ctual, Total"};
    for (int i = 0; i < 2; ++i) {
        auto *button = new QRadioButton(QString::fromLatin1(captions[i]));
        button->setObjectName(QStringLiteral("ShowSatFlow%1").arg(i));
        button->setChecked(i == (*actual ? 1 : 0));
        buttons->addButton(button, i);
        showRow->addWidget(button);
    }
    // Pending typing is committed before the flag flips, so a flow typed in one view goes in under
    // that view instead of being overwritten when fill reloads the fields.
    QObject::connect(buttons, &QButtonGroup::idClicked, &f, [&f, actual](int id) {
        f.commitPending();
        *actual = id == 1;
        f.fill();
    });
    auto *files = new QHBoxLayout;
    // Read and Save are created disabled.
    files->addWidget(WaitingButton(QStringLiteral("LoadVolumesBtn"), QStringLiteral("&Read")));
    files->addWidget(WaitingButton(QStringLiteral("SaveVolumesBtn"), QStringLiteral("Sav&e")));
    files->addStretch(1);

    auto *layout = new QVBoxLayout(widget);
    layout->addLayout(grid);
    layout->addWidget(downstream);
    layout->addWidget(show);
    layout->addLayout(files);
    layout->addStretch(1);
    return widget;
}

} // namespace korva
