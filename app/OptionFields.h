#pragma once

// The link between the controls of the preferences dialog and the fields of
// the preference records: every control is made once, named after the field
// it edits, and registered with how it is read from and written to the
// records.

#include "ScaledSimpleField.h"
#include "model/Preferences.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace korva {

// One field of one of the five records.
template<class Record, class T> struct TFieldRef
{
    Record TPreferences::*Of;
    T Record::*Member;

    T read(const TPreferences &prefs) const { return (prefs.*Of).*Member; }
    void write(TPreferences &prefs, T value) const { (prefs.*Of).*Member = value; }
};

template<class Record, class T>
TFieldRef<Record, T> Field(Record TPreferences::*of, T Record::*member)
{
    return {of, member};
}

// A group of radio buttons for a small enumeration; the buttons' ids are
// the stored values.
class TChoiceBox : public QGroupBox
{
    Q_OBJECT
public:
    struct TChoice
    {
        QString Caption;
        int Value;
    };

    TChoiceBox(const QString &name, const QString &title, const std::vector<TChoice> &choices,
               QWidget *parent = nullptr);

    int value() const { return m_buttons->checkedId(); }
    void setValue(int value);
    QButtonGroup *buttons() const { return m_buttons; }

private:
    QButtonGroup *m_buttons;
};

// Choices whose values are their positions.
std::vector<TChoiceBox::TChoice> Choices(std::initializer_list<const char *> captions);

class TOptionFields
{
public:
    using TLoad = std::function<void(const TPreferences &)>;
    using TStore = std::function<void(TPreferences &)>;

    void add(TLoad load, TStore store) { m_fields.push_back({std::move(load), std::move(store)}); }

    void load(const TPreferences &prefs) const;
    void store(TPreferences &prefs) const;

    template<class Record>
    QCheckBox *check(const char *name, const QString &caption, TFieldRef<Record, bool> field)
    {
        auto *box = new QCheckBox(caption);
        box->setObjectName(QString::fromLatin1(name));
        add([box, field](const TPreferences &p) { box->setChecked(field.read(p)); },
            [box, field](TPreferences &p) { field.write(p, box->isChecked()); });
        return box;
    }

    template<class Record, class T>
    TChoiceBox *choice(const char *name, const QString &title,
                       const std::vector<TChoiceBox::TChoice> &choices, TFieldRef<Record, T> field)
    {
        auto *box = new TChoiceBox(QString::fromLatin1(name), title, choices);
        add([box, field](const TPreferences &p) { box->setValue(static_cast<int>(field.read(p))); },
            [box, field](TPreferences &p) {
                if (box->value() >= 0)
                    field.write(p, static_cast<T>(box->value()));
            });
        return box;
    }

    template<class Record, class T>
    QComboBox *combo(const char *name, const QStringList &items, TFieldRef<Record, T> field)
    {
        auto *box = new QComboBox;
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(items);
        add([box, field](
                const TPreferences &p) { box->setCurrentIndex(static_cast<int>(field.read(p))); },
            [box, field](TPreferences &p) {
                if (box->currentIndex() >= 0)
                    field.write(p, static_cast<T>(box->currentIndex()));
            });
        return box;
    }

    // A stored value outside the range shows clamped, and goes back as it
    // was unless the user changes the number.
    template<class Record, class T>
    QSpinBox *spin(const char *name, int minimum, int maximum, TFieldRef<Record, T> field)
    {
        auto *box = new QSpinBox;
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(minimum, maximum);
        auto loaded = std::make_shared<std::pair<T, int>>();
        add(
            [box, field, loaded](const TPreferences &p) {
                box->setValue(static_cast<int>(field.read(p)));
                *loaded = {field.read(p), box->value()};
            },
            [box, field, loaded](TPreferences &p) {
                field.write(p,
                            box->value() == loaded->second ? loaded->first
                                                           : static_cast<T>(box->value()));
            });
        return box;
    }

    template<class Record>
    TScaledSimpleField *real(const char *name, int decimals, double maximum,
                             TFieldRef<Record, float> field)
    {
        auto *box = new TScaledSimpleField(QString::fromLatin1(name), decimals, maximum);
        add([box, field](const TPreferences &p) { box->setInternal(field.read(p)); },
            [box, field](TPreferences &p) { field.write(p, box->internal()); });
        return box;
    }

private:
    std::vector<std::pair<TLoad, TStore>> m_fields;
};

} // namespace korva
