#pragma once

// The controls of the intersection editor bound to its working copy: each is
// filled from the copy, and what the user enters goes into the copy through
// its rules (a number or text only when the user changed it, when the field
// is left). After every entry the whole dialog is filled again, so derived
// displays, enabling and the values the rules changed follow.

#include "ScaledSimpleField.h"
#include "edit/IntersectionWorkingCopy.h"

#include <QObject>
#include <functional>
#include <map>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace korva {

class TEditIntnFields : public QObject
{
    Q_OBJECT
public:
    using TRead = std::function<float(const IntersectionLink &)>;
    using TScale = std::function<TFieldScale()>;

    explicit TEditIntnFields(TIntersectionWorkingCopy &copy, QObject *parent = nullptr);

    TIntersectionWorkingCopy &copy() const { return m_copy; }

    // A number entered through enterValue.
    TScaledSimpleField *number(const QString &name, const TFieldId &id, double maximum,
                               TScale scale, TRead read);
    // The name or the notes.
    QLineEdit *text(const QString &name, TEditField field);
    // A check box entered through enterCheck.
    QCheckBox *check(const QString &name, const QString &caption, const TFieldId &id);
    // A check box or a list whose choice runs a rule of the copy.
    QCheckBox *switchBox(const QString &name, const QString &caption,
                         std::function<bool(const IntersectionLink &)> read,
                         std::function<void(bool)> choose);
    // Items carry their stored values as data.
    QComboBox *combo(const QString &name, const std::vector<std::pair<QString, int>> &items,
                     const TFieldId &id, std::function<int(const IntersectionLink &)> read,
                     std::function<void(int)> choose);
    // Buttons of a group whose ids are the stored values.
    void choice(QButtonGroup *group, std::function<int(const IntersectionLink &)> read,
                std::function<void(int)> choose);

    // Runs at every fill, after the controls took their values.
    void onFill(std::function<void()> refresh) { m_refreshers.push_back(std::move(refresh)); }

    // Every control from the copy.
    void fill();
    // Entries still being typed go into the copy.
    void commitPending();
    // The control of an entry, if the dialog has one.
    QWidget *widgetOf(const TFieldId &id) const;

    // A value from elsewhere (the trip logs) goes into the copy as if typed.
    void enter(const TFieldId &id, double value);
    // After an entry: the dialog is filled again, and told.
    void afterEntry();

signals:
    // The copy changed through an entry (the dialog was filled again).
    void entered();

private:
    struct TBound
    {
        QWidget *Widget;
        std::function<void()> Load;
        std::function<void()> Commit; // may be empty
    };
    void bind(const TFieldId &id, QWidget *widget, std::function<void()> load,
              std::function<void()> commit = {});
    // What a field does as it is left: a value the user changed goes in.
    std::function<void()> whenLeft(const TFieldId &id, std::function<void()> commit);

    TIntersectionWorkingCopy &m_copy;
    std::vector<TBound> m_bound;
    std::map<TFieldId, QWidget *> m_byId;
    std::vector<std::function<void()>> m_refreshers;
    bool m_filling = false;
};

} // namespace korva
