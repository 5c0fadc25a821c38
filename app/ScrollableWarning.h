#pragma once

// The window of a warning that lists many lines: its text above a list that
// scrolls, with OK and, when the warning names a help topic, Help.

#include "model/ScrollableWarning.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace korva {

class TScrollableWarningWindow : public QDialog
{
    Q_OBJECT
public:
    TScrollableWarningWindow(const TScrollableWarning &warning, QWidget *parent = nullptr);

    QLabel *text() const { return m_text; }
    QPlainTextEdit *list() const { return m_list; }

private:
    QLabel *m_text = nullptr;
    QPlainTextEdit *m_list = nullptr;
};

// Shows the warning modally; nothing for a warning without lines.
void ShowScrollableWarning(const TScrollableWarning &warning, QWidget *parent);

} // namespace korva
