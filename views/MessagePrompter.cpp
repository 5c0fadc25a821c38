/*
 * Answers the core's prompts with Qt dialogs. ask and askTitled differ only in caption, and both
 * go through askBox, which builds a modal QMessageBox from the text with its line endings made
 * uniform, the icon of the kind, and the buttons whose bits are set. The box runs in a loop so
 * Help can show its topic and bring the question back; the clicked button maps back to a TAnswer
 * through kButtons, and a box closed any other way gets DismissedAnswer. choose runs a TChoiceDlg
 * and returns its index, or -1.
 */
#include "MessagePrompter.h"

#include "ChoiceDialog.h"
#include "HelpPages.h"

#include <QAbstractButton>
#include <QPushButton>

namespace korva {

namespace {

// Ties one of the prompt's button bits to Qt's standard button, the caption shown on it and the
// answer it returns.
struct TButtonText
{
    unsigned Button;
    QMessageBox::StandardButton Standard;
    const char *Text;
    TAnswer Answer;
};

// In the order the buttons are read.
constexpr TButtonText kButtons[] = {
    {BtnYes, QMessageBox::Yes, "&Yes", TAnswer::Yes},
    {BtnNo, QMessageBox::No, "&No", TAnswer::No},
    {BtnOk, QMessageBox::Ok, "OK", TAnswer::Ok},
    {BtnCancel, QMessageBox::Cancel, "Cancel", TAnswer::Cancel},
};

// The answer of a box closed without a button (Escape, the close box).
TAnswer DismissedAnswer(unsigned buttons)
{
    // Cancel beats No, which beats Ok: a Yes|No|Cancel box closed with Escape answers Cancel,
    // while a Yes|No box answers No.
    if (buttons & BtnCancel)
        return TAnswer::Cancel;
    if (buttons & BtnNo)
        return TAnswer::No;
    return TAnswer::Ok;
}

} // namespace

QString MessageBoxText(const std::string &text)
{
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // "\r\n" is replaced before lone "\r", so a Windows line ending becomes one break, not two.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QMessageBox::Icon MessageBoxIcon(TMessageKind kind)
{
    switch (kind) {
    case TMessageKind::Error:
        return QMessageBox::Critical;
    case TMessageKind::Warning:
        return QMessageBox::Warning;
    case TMessageKind::Confirmation:
        return QMessageBox::Question;
    case TMessageKind::Information:
        // Information falls out of the switch to the same icon any unlisted value gets.
        break;
    }
    return QMessageBox::Information;
}

TMessagePrompter::TMessagePrompter(QWidget *parent, const QString &title)
    : m_parent(parent)
    , m_title(title)
{ }

TAnswer TMessagePrompter::ask(TMessageKind kind, const std::string &text, unsigned buttons,
                              int helpTopic)
{
    return askBox(m_title, kind, text, buttons, helpTopic);
}

TAnswer TMessagePrompter::askTitled(const std::string &caption, TMessageKind kind,
                                    const std::string &text, unsigned buttons, int helpTopic)
{
    return askBox(QString::fromStdString(caption), kind, text, buttons, helpTopic);
}

TAnswer TMessagePrompter::askBox(const QString &caption, TMessageKind kind,
                                 const std::string &text, unsigned buttons, int helpTopic)
{
    QMessageBox box(MessageBoxIcon(kind), caption, MessageBoxText(text), QMessageBox::NoButton,
                    m_parent);
    // Plain text keeps the core's message from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    SetHelpTopic(&box, helpTopic); // F1 shows the topic too
    for (const TButtonText &b : kButtons) {
        if (buttons & b.Button)
            box.addButton(b.Standard)->setText(QString::fromLatin1(b.Text));
    }
    // With no known bit set the box still gets an OK button, and clicking it matches the Ok row of
    // kButtons, answering Ok.
    if (box.buttons().isEmpty())
        box.addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    QAbstractButton *help = nullptr;
    // Help is offered only when it was asked for and help can be shown; its role keeps it apart
    // from the answer buttons.
    if ((buttons & BtnHelp) && HelpAvailable())
        help = box.addButton(QStringLiteral("Help"), QMessageBox::HelpRole);

    // Help shows the topic and brings the question back.
    for (;;) {
        box.exec();
        QAbstractButton *clicked = box.clickedButton();
        if (help && clicked == help) {
            ShowHelpTopic(helpTopic);
            // The same box is shown again, with its buttons unchanged.
            continue;
        }
        for (const TButtonText &b : kButtons) {
            // clickedButton is null when the box was closed without a button, and the null check
            // keeps that from matching a standard button the box lacks.
            if (clicked && clicked == box.button(b.Standard))
                return b.Answer;
        }
        return DismissedAnswer(buttons);
    }
}

int TMessagePrompter::choose(const TChoice &choice)
{
    TChoiceDlg dialog(choice, m_parent);
    // Any way of closing the dialog other than accepting it answers -1.
    return dialog.exec() == QDialog::Accepted ? dialog.chosenIndex() : -1;
}

} // namespace korva
