/*
 * Keeps a length field's stored value in feet while its factor and decimals follow the chosen
 * distance unit, and rewrites the label with that unit's word after each change.
 */
#include "VehicleLengthField.h"

#include "OptionFields.h"
#include "model/Units.h"

#include <QLabel>

namespace korva {

TVehicleLengthField::TVehicleLengthField(TScaledSimpleField *field, QLabel *label)
    : QObject(field)
    , m_field(field)
    , m_label(label)
{
    relabel();
}

void TVehicleLengthField::load(float feet, int unit)
{
    m_unit = unit;
    m_field->setFactor(DistanceFactor(unit), DistanceEntryDecimals(unit));
    m_field->setInternal(feet, DistanceFactor(unit));
    relabel();
}

void TVehicleLengthField::setUnit(int unit)
{
    // A negative unit or the current unit changes nothing. Otherwise only the factor changes, so
    // the stored feet stay and the figure shown is rescaled.
    if (unit < 0 || unit == m_unit)
        return;
    m_unit = unit;
    m_field->setFactor(DistanceFactor(unit), DistanceEntryDecimals(unit));
    relabel();
}

float TVehicleLengthField::feet() const
{
    return m_field->internal();
}

void TVehicleLengthField::relabel()
{
    m_label->setText(
        QString::fromStdString(UnitLabel(VehicleLengthCaption, DistanceUnitWord(m_unit))));
}

} // namespace korva
