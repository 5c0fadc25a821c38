#pragma once

// A choice between a few labelled options: a text, a group of radio buttons
// and OK and Cancel.

#include "model/Prompter.h"

#include <QDialog>

class QButtonGroup;

namespace korva {

class TChoiceDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TChoiceDlg(const TChoice &choice, QWidget *parent = nullptr);

    // The index of the checked option.
    int chosenIndex() const;

private:
    QButtonGroup *m_options = nullptr;
};

} // namespace korva
