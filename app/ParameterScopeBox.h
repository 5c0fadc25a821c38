#pragma once

// The part the lane group and movement parameter dialogs share: which items
// go where ("Apply", "to", "on", "of", "along", "only where initial values
// are equal"), a check box per item, the number fields that write only what
// the user changed, the compass names of the captions, and finding the
// settings for the window placement.

#include "timing/BulkEdit.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;

namespace korva {

class TChoiceBox;
class TSettingsStore;

class TParameterScopeBox : public QWidget
{
    Q_OBJECT
public:
    // reaches: the "to" choices, the first being "this ..."; defaultReach is
    // chosen at first.
    TParameterScopeBox(const QStringList &reaches, int defaultReach, QWidget *parent = nullptr);

    // Item check boxes are enabled only for "checked items".
    void addItemBox(QCheckBox *box);
    bool checkedItemsOnly() const;
    int reach() const;
    TBulkEditScope scope() const;

    TChoiceBox *choice(int index) const { return m_choices[static_cast<std::size_t>(index)]; }
    QCheckBox *equalBox() const { return m_equal; }

private:
    void refresh();

    std::vector<TChoiceBox *> m_choices; // Apply, to, on, of, along
    QCheckBox *m_equal = nullptr;
    std::vector<QCheckBox *> m_items;
};

// A number entry named after its field. The stored value is shown (clamped
// to the range) and changed() hears of it only when the user changes it.
QDoubleSpinBox *NumberField(const char *name, int decimals, double minimum, double maximum,
                            double shown, std::function<void(double)> changed);

// Adds a row of an item: its check box (carrying the caption), its field and
// an optional display after it.
QCheckBox *AddItemRow(QGridLayout *grid, TParameterScopeBox *scope, const char *name,
                      const QString &caption, QWidget *field, QWidget *after = nullptr);

// The compass (or relative) name of an approach: "North".
QString CompassName(const TDiagramArterial &artery, const IntersectionLink &x, int approach);

// The settings of the main window that (indirectly) owns a widget, if any.
TSettingsStore *SettingsOf(QWidget *widget);

} // namespace korva
