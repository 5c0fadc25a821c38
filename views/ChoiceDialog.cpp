/*
 * Shows a TChoice as a dialog: the text as a plain, wrapped label, and the options as radio
 * buttons in one exclusive group whose ids are their list indexes. OK and Cancel are wired to
 * accept and reject, and the caller reads chosenIndex once the dialog has closed.
 */
#include "ChoiceDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korva {

namespace {

QString FromUtf8(const std::string &text)
{
    // The explicit size makes the whole std::string convert, even past an embedded null byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TChoiceDlg::TChoiceDlg(const TChoice &choice, QWidget *parent)
    : QDialog(parent)
    , m_options(new QButtonGroup(this))
{
    setWindowTitle(FromUtf8(choice.Title));

    auto *text = new QLabel(FromUtf8(choice.Text));
    text->setWordWrap(true);
    // Plain text, so that markup-like characters in the choice's text are shown as written.
    text->setTextFormat(Qt::PlainText);

    auto *group = new QGroupBox(FromUtf8(choice.GroupCaption));
    auto *options = new QVBoxLayout(group);
    for (std::size_t i = 0; i < choice.Options.size(); ++i) {
        auto *option = new QRadioButton(FromUtf8(choice.Options[i]));
        // The button id is the option's index, which is what chosenIndex returns.
        m_options->addButton(option, static_cast<int>(i));
        options->addWidget(option);
    }
    // A DefaultIndex that matches no button finds nothing here, and no option starts checked.
    if (QAbstractButton *preset = m_options->button(choice.DefaultIndex))
        preset->setChecked(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *column = new QVBoxLayout(this);
    column->addWidget(text);
    column->addWidget(group);
    column->addWidget(buttons);
}

int TChoiceDlg::chosenIndex() const
{
    // This is -1 when no option is checked.
    return m_options->checkedId();
}

} // namespace korva
