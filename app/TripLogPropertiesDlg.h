#pragma once

// "Trip Log Properties": a log's name, type, time shift and colour. Apply
// and OK write the values to the log as one undoable change each.

#include "model/Preferences.h"
#include "model/TripLog.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace korva {

class TColorBox;

class TTripLogPropertiesDlg : public QDialog
{
    Q_OBJECT
public:
    TTripLogPropertiesDlg(const TTripLogHeader &header, const TDiagramColors &colors,
                          QWidget *parent = nullptr);

    // The header with the values of the controls.
    TTripLogHeader header() const;
    QPushButton *applyButton() const { return m_apply; }

    void accept() override;

signals:
    // Apply or OK: the values to write.
    void applied(const TTripLogHeader &header);

private:
    void showColor();

    TTripLogHeader m_header;
    const TDiagramColors &m_colors;
    QLineEdit *m_name = nullptr;
    QComboBox *m_type = nullptr;
    QDoubleSpinBox *m_timeShift = nullptr;
    double m_shownShift = 0.0;
    QCheckBox *m_override = nullptr;
    TColorBox *m_color = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace korva
