#pragma once

// The average vehicle length of new arteries, kept in feet and shown in the
// vehicle-length unit, with the unit's word in its label's parentheses.

#include "model/Preferences.h"

#include <QObject>

class QLabel;

namespace korva {

class TScaledSimpleField;

class TVehicleLengthField : public QObject
{
    Q_OBJECT
public:
    // Belongs to the field.
    TVehicleLengthField(TScaledSimpleField *field, QLabel *label);

    void load(float feet, int unit);
    // Shows the length (as edited so far) in another unit.
    void setUnit(int unit);
    float feet() const;

private:
    void relabel();

    TScaledSimpleField *m_field;
    QLabel *m_label;
    int m_unit = UnitFeet;
};

inline constexpr const char *VehicleLengthCaption = "&Average Vehicle Length ()";

} // namespace korva
