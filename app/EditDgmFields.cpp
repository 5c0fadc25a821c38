/*
 * Gives the artery dialog's number fields a validator that rejects values outside 0 to maximum, or
 * those the artery bound refuses, by reporting them as unfinished. Each field keeps its internal
 * float and the text last shown or taken, and converts only text that actually changed.
 */
#include "EditDgmFields.h"

#include <QDoubleValidator>

namespace korva {

namespace {

// The number validator, with the artery's lower bounds: a value the artery
// refuses is left unfinished rather than taken.
class TArteryFieldValidator : public QDoubleValidator
{
public:
    TArteryFieldValidator(int decimals, double maximum, std::optional<TArteryField> bound,
                          QObject *parent)
        : QDoubleValidator(0.0, maximum, decimals, parent)
        , m_bound(bound)
    {
        // The C locale fixes the decimal point as '.', whatever the user's locale, matching the
        // conversion in commit.
        setNotation(StandardNotation);
        setLocale(QLocale::c());
    }

    State validate(QString &input, int &pos) const override
    {
        const State state = QDoubleValidator::validate(input, pos);
        // An in-range value the artery refuses becomes Intermediate, so it stays editable but
        // hasAcceptableInput is false and refused() reports it.
        if (state == Acceptable && m_bound
            && !ArteryFieldAccepts(*m_bound, QLocale::c().toDouble(input)))
            return Intermediate;
        return state;
    }

private:
    std::optional<TArteryField> m_bound;
};

} // namespace

TArteryNumberField::TArteryNumberField(const QString &name, int decimals, double maximum,
                                       std::optional<TArteryField> bound, TToDisplay toDisplay,
                                       TFromDisplay fromDisplay, QWidget *parent)
    : QLineEdit(parent)
    , m_decimals(decimals)
    , m_toDisplay(std::move(toDisplay))
    , m_fromDisplay(std::move(fromDisplay))
{
    setObjectName(name);
    setValidator(new TArteryFieldValidator(decimals, maximum, bound, this));
}

void TArteryNumberField::setInternal(float value)
{
    m_internal = value;
    // m_taken holds exactly the shown text; commit and refused compare the current text against
    // it.
    m_taken = QString::number(m_toDisplay(value), 'f', m_decimals);
    setText(m_taken);
}

bool TArteryNumberField::commit()
{
    // Unchanged text is never converted back, so a value shown rounded, such as 12.35 for 12.3456,
    // keeps its full stored precision.
    if (text() == m_taken || !hasAcceptableInput())
        return false;
    m_taken = text();
    const float value = m_fromDisplay(QLocale::c().toDouble(m_taken));
    // A changed text that converts to the same float counts as no change.
    const bool changed = value != m_internal;
    m_internal = value;
    return changed;
}

} // namespace korva
