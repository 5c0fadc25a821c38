#pragma once

// A number field of the artery dialog: the value is kept in its internal
// unit and shown in the user's unit; a value whose text the user did not
// change goes back bit for bit, and the field refuses what the artery does
// not accept (a zero height, a negative margin).

#include "edit/ArteryEditor.h"

#include <QLineEdit>
#include <functional>
#include <optional>

namespace korva {

class TArteryNumberField : public QLineEdit
{
    Q_OBJECT
public:
    using TToDisplay = std::function<double(float)>;
    using TFromDisplay = std::function<float(double)>;

    // Without a bound of its own the field takes any value not negative.
    TArteryNumberField(const QString &name, int decimals, double maximum,
                       std::optional<TArteryField> bound, TToDisplay toDisplay,
                       TFromDisplay fromDisplay, QWidget *parent = nullptr);

    // Shows the value, which stays as it is until the text changes.
    void setInternal(float value);
    float internal() const { return m_internal; }
    // Takes an acceptable text changed since it was shown or last taken
    // into the value; true when the value changed.
    bool commit();
    // The user changed the text to a value the field does not take.
    bool refused() const { return text() != m_taken && !hasAcceptableInput(); }

private:
    int m_decimals;
    TToDisplay m_toDisplay;
    TFromDisplay m_fromDisplay;
    float m_internal = 0.0f;
    QString m_taken;
};

} // namespace korva
