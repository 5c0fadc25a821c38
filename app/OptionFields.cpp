/*
 * Implements the radio-button group and the lists of loaders and storers for the preferences
 * dialog. TChoiceBox gives every button its choice's value as its group id, so the checked id
 * reads back as the stored value. TOptionFields runs every registered loader, or every storer, in
 * the order they were added.
 */
#include "OptionFields.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace korva {

TChoiceBox::TChoiceBox(const QString &name, const QString &title,
                       const std::vector<TChoice> &choices, QWidget *parent)
    : QGroupBox(title, parent)
    , m_buttons(new QButtonGroup(this))
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    for (const TChoice &choice : choices) {
        auto *button = new QRadioButton(choice.Caption, this);
        // The box name followed by the value, e.g. "Units" with value 2 gives "Units2".
        button->setObjectName(name + QString::number(choice.Value));
        m_buttons->addButton(button, choice.Value);
        layout->addWidget(button);
    }
}

void TChoiceBox::setValue(int value)
{
    // button() is null when no button has this id.
    if (QAbstractButton *button = m_buttons->button(value)) {
        button->setChecked(true);
        return;
    }
    // A stored value outside the choices: none is checked, and the record
    // keeps its value unless the user picks one.
    m_buttons->setExclusive(false);
    for (QAbstractButton *button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

std::vector<TChoiceBox::TChoice> Choices(std::initializer_list<const char *> captions)
{
    std::vector<TChoiceBox::TChoice> choices;
    for (const char *caption : captions)
        choices.push_back({QString::fromUtf8(caption), static_cast<int>(choices.size())});
    return choices;
}

void TOptionFields::load(const TPreferences &prefs) const
{
    for (const auto &field : m_fields)
        field.first(prefs);
}

void TOptionFields::store(TPreferences &prefs) const
{
    for (const auto &field : m_fields)
        field.second(prefs);
}

} // namespace korva
