/*
 * Turns a number stored in its internal unit into the unit the user chose and back again. The free
 * functions pick the factor and decimal places for each kind of field. The spin box remembers the
 * internal value and the number it first showed. A value the user never touched therefore goes
 * back exactly as stored, while an edited one is divided back by the factor.
 */
#include "ScaledSimpleField.h"

#include "model/Units.h"

namespace korva {

namespace {

TFieldScale CycleScale(std::uint8_t unit, std::uint8_t decimals, float cycle)
{
    // Unit 0 is percent, 1 seconds of the cycle.
    return {unit == 0 ? 1.0f : cycle / 100.0f, decimals};
}

} // namespace

TFieldScale SplitScale(const TUnitsOfMeasure &units, float cycle)
{
    return CycleScale(units.SplitUnit, units.SplitDecimals, cycle);
}

TFieldScale OffsetScale(const TUnitsOfMeasure &units, float cycle)
{
    return CycleScale(units.OffsetUnit, units.OffsetDecimals, cycle);
}

TFieldScale DistanceScale(const TUnitsOfMeasure &units)
{
    return {DistanceFactor(units.DistanceUnit), DistanceEntryDecimals(units.DistanceUnit)};
}

TFieldScale SpeedScale(const TUnitsOfMeasure &units)
{
    return {SpeedFactor(units.SpeedUnit), 1};
}

TScaledSimpleField::TScaledSimpleField(const QString &name, int decimals, double maximum,
                                       QWidget *parent)
    : QDoubleSpinBox(parent)
    , m_maximum(maximum)
{
    setObjectName(name);
    setDecimals(decimals);
    setRange(0.0, maximum);
    // While setInternal runs, m_setting is set, so only changes typed by the user emit userEdited.
    connect(this, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_setting)
            emit userEdited();
    });
}

void TScaledSimpleField::setInternal(float value, float factor)
{
    m_setting = true;
    m_internal = value;
    m_factor = factor;
    // The range is widened first so that setValue is not clamped. Example: a maximum of 100 and a
    // factor of 0.5 give a range of 0 to 50.
    setRange(0.0, m_maximum * static_cast<double>(factor));
    setValue(static_cast<double>(value) * static_cast<double>(factor));
    // The number actually shown, after rounding to the decimals, becomes the baseline that
    // edited() compares against.
    m_shown = this->value();
    m_setting = false;
}

void TScaledSimpleField::setInternal(float value, const TFieldScale &scale)
{
    m_setting = true;
    // setDecimals can round the current value and emit valueChanged, so it is guarded like the
    // rest of setInternal.
    setDecimals(scale.Decimals);
    m_setting = false;
    setInternal(value, scale.Factor);
}

float TScaledSimpleField::internal() const
{
    // An untouched value is returned exactly as stored. Example: 33.333 percent shown with 0
    // decimals as 33 still returns 33.333.
    if (!edited())
        return m_internal;
    return static_cast<float>(value() / static_cast<double>(m_factor));
}

void TScaledSimpleField::setFactor(float factor, int decimals)
{
    // This reads the edited value when there is one, so the user's typing survives a change of
    // unit.
    const float kept = internal();
    setInternal(kept, TFieldScale {factor, decimals});
}

} // namespace korva
