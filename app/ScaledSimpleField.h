#pragma once

// A number kept in its internal unit (feet, miles per hour, percent of the
// cycle, seconds) and shown in the unit the user chose. A value the user did
// not touch goes back unchanged, not rounded to the places shown.

#include "model/Preferences.h"

#include <QDoubleSpinBox>

namespace korva {

// Display value = internal value * Factor, with Decimals places.
struct TFieldScale
{
    float Factor = 1.0f;
    int Decimals = 0;
};

// Splits and offsets in percent or in seconds of the effective cycle.
TFieldScale SplitScale(const TUnitsOfMeasure &units, float cycle);
TFieldScale OffsetScale(const TUnitsOfMeasure &units, float cycle);
// Distances (four places for miles and kilometers) and speeds.
TFieldScale DistanceScale(const TUnitsOfMeasure &units);
TFieldScale SpeedScale(const TUnitsOfMeasure &units);

class TScaledSimpleField : public QDoubleSpinBox
{
    Q_OBJECT
public:
    // The maximum is in the internal unit.
    TScaledSimpleField(const QString &name, int decimals, double maximum,
                       QWidget *parent = nullptr);

    void setInternal(float value, float factor = 1.0f);
    void setInternal(float value, const TFieldScale &scale);
    float internal() const;
    // Keeps the internal value (as edited so far) and shows it in another unit.
    void setFactor(float factor, int decimals);
    // The user changed the number shown since it was set.
    bool edited() const { return value() != m_shown; }

signals:
    // The number changed other than through setInternal.
    void userEdited();

private:
    double m_maximum;
    float m_internal = 0.0f;
    float m_factor = 1.0f;
    double m_shown = 0.0;
    bool m_setting = false;
};

} // namespace korva
