/*
 * Binds editor widgets to a working copy of an intersection. Each field registers a load closure
 * that reads from the copy's record. Typed fields also register a commit closure that writes back
 * only while the copy flags that field changed. fill runs every load with the widget's signals
 * blocked, then the refreshers. afterEntry refills everything and emits entered after an accepted
 * entry. commitPending pushes entries still being typed, and widgetOf maps field ids to widgets so
 * a failed check can focus one.
 */
#include "EditIntnFields.h"

#include "model/Text1252.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace korva {

TEditIntnFields::TEditIntnFields(TIntersectionWorkingCopy &copy, QObject *parent)
    : QObject(parent)
    , m_copy(copy)
{ }

// Loads run in the order of binding. emplace keeps the first widget registered under an id.
void TEditIntnFields::bind(const TFieldId &id, QWidget *widget, std::function<void()> load,
                           std::function<void()> commit)
{
    m_bound.push_back({widget, std::move(load), std::move(commit)});
    m_byId.emplace(id, widget);
}

// Leaving a field commits only outside fill and only if the copy marked it changed. The commit is
// followed by a full refill.
std::function<void()> TEditIntnFields::whenLeft(const TFieldId &id, std::function<void()> commit)
{
    return [this, id, commit = std::move(commit)] {
        if (m_filling || !m_copy.isChanged(id))
            return;
        commit();
        afterEntry();
    };
}

// A user edit marks the id changed. takeChanged clears that mark, so a later commitPending after
// editingFinished enters nothing twice. The scale is evaluated at every load, so it follows the
// current units and cycle.
TScaledSimpleField *TEditIntnFields::number(const QString &name, const TFieldId &id, double maximum,
                                            TScale scale, TRead read)
{
    auto *field = new TScaledSimpleField(name, 0, maximum);
    connect(field, &TScaledSimpleField::userEdited, this, [this, id] { m_copy.markChanged(id); });
    auto commit = [this, field, id] {
        if (m_copy.takeChanged(id))
            m_copy.enterValue(id, field->internal());
    };
    connect(field, &QAbstractSpinBox::editingFinished, this, whenLeft(id, commit));
    bind(
        id, field,
        [this, field, scale, read] { field->setInternal(read(m_copy.record()), scale()); }, commit);
    return field;
}

// The text is capped at the record's length and converted between CP1252 and UTF-8 in both
// directions.
QLineEdit *TEditIntnFields::text(const QString &name, TEditField kind)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(static_cast<int>(IntersectionRecord::TextLength));
    const TFieldId id {kind};
    auto stored = [this, kind]() -> const std::string & {
        return kind == TEditField::Name ? m_copy.record().IntersectName
                                        : m_copy.record().IntersectionNotes;
    };
    connect(edit, &QLineEdit::textEdited, this, [this, id] { m_copy.markChanged(id); });
    auto commit = [this, edit, id, kind] {
        if (m_copy.takeChanged(id))
            m_copy.enterText(kind, Utf8ToCp1252(edit->text().toStdString()));
    };
    connect(edit, &QLineEdit::editingFinished, this, whenLeft(id, commit));
    bind(
        id, edit, [edit, stored] { edit->setText(QString::fromStdString(Cp1252ToUtf8(stored()))); },
        commit);
    return edit;
}

// Index selects the approach, and Item selects the movement or the lane group. Any other field
// reads LanesShared.
QCheckBox *TEditIntnFields::check(const QString &name, const QString &caption, const TFieldId &id)
{
    auto read = [id](const IntersectionLink &x) {
        const ApproachRecord &a = x.Approaches[static_cast<std::size_t>(id.Index)];
        switch (id.Field) {
        case TEditField::PermittedLeft:
            return a.PermittedLeft;
        case TEditField::RightTurnOnRed:
            return a.RightTurnOnRed;
        case TEditField::SplitFixed:
            return a.Movements[static_cast<std::size_t>(id.Item)].SplitFixed;
        default:
            return a.LaneGroups[static_cast<std::size_t>(id.Item)].LanesShared;
        }
    };
    QCheckBox *box =
        switchBox(name, caption, read, [this, id](bool on) { m_copy.enterCheck(id, on); });
    m_byId.emplace(id, box);
    return box;
}

// A click enters the value at once, so there is no commit closure. The box is not added to the id
// map here.
QCheckBox *TEditIntnFields::switchBox(const QString &name, const QString &caption,
                                      std::function<bool(const IntersectionLink &)> read,
                                      std::function<void(bool)> choose)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(name);
    connect(box, &QCheckBox::clicked, this, [this, choose](bool on) {
        choose(on);
        afterEntry();
    });
    m_bound.push_back({box, [this, box, read] { box->setChecked(read(m_copy.record())); }, {}});
    return box;
}

// Choosing passes the item's data, not its row. Loading uses findData, so a stored value that is
// not listed gives -1 and shows no entry.
QComboBox *TEditIntnFields::combo(const QString &name,
                                  const std::vector<std::pair<QString, int>> &items,
                                  const TFieldId &id,
                                  std::function<int(const IntersectionLink &)> read,
                                  std::function<void(int)> choose)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    for (const auto &[caption, value] : items)
        box->addItem(caption, value);
    connect(box, &QComboBox::activated, this, [this, box, choose](int index) {
        choose(box->itemData(index).toInt());
        afterEntry();
    });
    bind(id, box,
         [this, box, read] { box->setCurrentIndex(box->findData(read(m_copy.record()))); });
    return box;
}

// Each refresher is inserted at the front, so refreshers added later run before earlier ones. No
// button is checked when the stored value has no button.
void TEditIntnFields::choice(QButtonGroup *group, std::function<int(const IntersectionLink &)> read,
                             std::function<void(int)> choose)
{
    connect(group, &QButtonGroup::idClicked, this, [this, choose](int id) {
        choose(id);
        afterEntry();
    });
    m_refreshers.insert(m_refreshers.begin(), [this, group, read] {
        if (QAbstractButton *button = group->button(read(m_copy.record())))
            button->setChecked(true);
    });
}

// m_filling stops whenLeft from committing while loads run.
void TEditIntnFields::fill()
{
    m_filling = true;
    for (const TBound &bound : m_bound) {
        const QSignalBlocker blocker(bound.Widget);
        bound.Load();
    }
    for (const auto &refresh : m_refreshers)
        refresh();
    m_filling = false;
}

// Each commit does nothing unless its field is still marked changed.
void TEditIntnFields::commitPending()
{
    for (const TBound &bound : m_bound)
        if (bound.Commit)
            bound.Commit();
}

QWidget *TEditIntnFields::widgetOf(const TFieldId &id) const
{
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

// The refill and the entered signal happen only when the copy accepts the value.
void TEditIntnFields::enter(const TFieldId &id, double value)
{
    if (m_copy.enterValue(id, value))
        afterEntry();
}

void TEditIntnFields::afterEntry()
{
    fill();
    emit entered();
}

} // namespace korva
