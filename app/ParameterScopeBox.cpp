/*
 * Builds the scope row shared by the bulk parameter dialogs and turns its choices into a
 * TBulkEditScope, along with helpers the dialogs use to build their item rows. The five choice
 * boxes are stored in TScopeChoice order, and every index into m_choices depends on that order. A
 * click in any of them reruns refresh, which updates the enabled state of the item boxes, the
 * "along" choice and the equal box. scope() reads whatever state refresh left.
 */
#include "ParameterScopeBox.h"

#include "MainMDI.h"
#include "OptionFields.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace korva {

namespace {

// These values index m_choices, so they must follow the order in which the constructor creates the
// boxes.
enum TScopeChoice { ApplyChoice, ToChoice, OnChoice, OfChoice, AlongChoice };

} // namespace

TParameterScopeBox::TParameterScopeBox(const QStringList &reaches, int defaultReach,
                                       QWidget *parent)
    : QWidget(parent)
{
    // Each reach's value is its index, so reach() returns a position in reaches.
    std::vector<TChoiceBox::TChoice> to;
    for (int i = 0; i < reaches.size(); ++i)
        to.push_back({reaches[i], i});
    m_choices = {
        new TChoiceBox(QStringLiteral("ApplyItems"), QStringLiteral("Apply"),
                       Choices({"all items", "checked items"}), this),
        new TChoiceBox(QStringLiteral("ApplyTo"), QStringLiteral("to"), to, this),
        new TChoiceBox(QStringLiteral("ApplyOn"), QStringLiteral("on"),
                       Choices({"this approach", "all approaches"}), this),
        new TChoiceBox(QStringLiteral("ApplyOf"), QStringLiteral("of"),
                       Choices({"this intersection", "all intersections"}), this),
        new TChoiceBox(QStringLiteral("ApplyAlong"), QStringLiteral("along"),
                       Choices({"this artery", "all arteries"}), this),
    };
    m_equal = new QCheckBox(QStringLiteral("Apply only where initial values are equal"), this);
    m_equal->setObjectName(QStringLiteral("OnlyWhereEqual"));

    auto *row = new QHBoxLayout;
    for (TChoiceBox *box : m_choices) {
        // Only "to" starts at defaultReach; every other box starts at value 0 ("all items", "this
        // approach", and so on). Because of this, item boxes start disabled.
        box->setValue(box == m_choices[ToChoice] ? defaultReach : 0);
        connect(box->buttons(), &QButtonGroup::idClicked, this, &TParameterScopeBox::refresh);
        row->addWidget(box);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(m_equal);
    // Sets the initial enabled states before any click has happened.
    refresh();
}

void TParameterScopeBox::addItemBox(QCheckBox *box)
{
    m_items.push_back(box);
    // A box added after construction takes the current state here; later changes reach it through
    // refresh.
    box->setEnabled(checkedItemsOnly());
}

bool TParameterScopeBox::checkedItemsOnly() const
{
    return m_choices[ApplyChoice]->value() == 1;
}

int TParameterScopeBox::reach() const
{
    return m_choices[ToChoice]->value();
}

TBulkEditScope TParameterScopeBox::scope() const
{
    TBulkEditScope scope;
    scope.AllApproaches = m_choices[OnChoice]->value() == 1;
    scope.AllIntersections = m_choices[OfChoice]->value() == 1;
    // "All arteries" counts only together with "all intersections": "all arteries" combined with
    // "this intersection" gives false.
    scope.AllArteries = scope.AllIntersections && m_choices[AlongChoice]->value() == 1;
    // A disabled equal box gives false even if it is still checked.
    scope.OnlyWhereEqual = m_equal->isEnabled() && m_equal->isChecked();
    return scope;
}

void TParameterScopeBox::refresh()
{
    for (QCheckBox *box : m_items)
        box->setEnabled(checkedItemsOnly());
    const bool allIntersections = m_choices[OfChoice]->value() == 1;
    m_choices[AlongChoice]->setEnabled(allIntersections);
    const TBulkEditScope s = scope();
    // Enabled only when the edit reaches beyond this one place: a nonzero reach, all approaches,
    // or all intersections. For example, reach 0 with "this approach" and "this intersection"
    // disables it.
    m_equal->setEnabled(reach() != 0 || s.AllApproaches || s.AllIntersections);
}

QDoubleSpinBox *NumberField(const char *name, int decimals, double minimum, double maximum,
                            double shown, std::function<void(double)> changed)
{
    auto *field = new QDoubleSpinBox;
    field->setObjectName(QString::fromLatin1(name));
    field->setDecimals(decimals);
    field->setRange(minimum, maximum);
    field->setValue(shown);
    // The connection is made after setValue, so showing the stored value does not call changed;
    // because the field is the context, the connection ends with the field.
    QObject::connect(field, &QDoubleSpinBox::valueChanged, field, std::move(changed));
    return field;
}

QCheckBox *AddItemRow(QGridLayout *grid, TParameterScopeBox *scope, const char *name,
                      const QString &caption, QWidget *field, QWidget *after)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QStringLiteral("Item") + QString::fromLatin1(name));
    scope->addItemBox(box);
    // An empty grid gets row 0; otherwise each call appends a row after the last one counted.
    const int row = grid->isEmpty() ? 0 : grid->rowCount();
    grid->addWidget(box, row, 0);
    if (field)
        grid->addWidget(field, row, 1);
    if (after)
        grid->addWidget(after, row, 2);
    return box;
}

QString CompassName(const TDiagramArterial &artery, const IntersectionLink &x, int approach)
{
    const int compass = ApproachDirectionName(EffectiveDirection(artery, x), approach);
    // A compass value with no text gives an empty name.
    return QString::fromLatin1(EnumText(DirectionTextsId + compass).value_or(""));
}

TSettingsStore *SettingsOf(QWidget *widget)
{
    // Null when no TKORVAMainMDI is among the widget and its ancestors, as for a dialog with no
    // parent.
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *main = qobject_cast<TKORVAMainMDI *>(w))
            return &main->settings();
    return nullptr;
}

} // namespace korva
