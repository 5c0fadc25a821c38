/*
 * Shows a warning whose text sits above a read-only list that scrolls, with one line of the list
 * for each of the warning's lines. DisplayText converts each model string from code page 1252 and
 * turns its line breaks into single newlines before the toolkit sees it. The Help button and the
 * window's help topic are added only for a topic number above zero. ShowScrollableWarning skips a
 * warning for which empty() is true, and otherwise runs the window modally on the stack.
 */
#include "ScrollableWarning.h"

#include "model/Text1252.h"
#include "views/HelpPages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace korva {

namespace {

// Text of the model for the toolkit, with its line breaks as the toolkit's.
QString DisplayText(const std::string &text)
{
    QString shown = QString::fromStdString(Cp1252ToUtf8(text));
    // CRLF must be replaced before lone CR. The other way round, every CRLF would become two
    // newlines.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace

TScrollableWarningWindow::TScrollableWarningWindow(const TScrollableWarning &warning,
                                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TScrollableWarning"));
    setWindowTitle(DisplayText(warning.Caption));
    // A topic of zero or less means the warning has no help, so no topic is attached and no Help
    // button is shown.
    if (warning.HelpTopic > 0)
        SetHelpTopic(this, warning.HelpTopic);

    auto *icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    m_text = new QLabel(DisplayText(warning.Text), this);
    m_text->setObjectName(QStringLiteral("WarningText"));
    m_text->setWordWrap(true);

    m_list = new QPlainTextEdit(this);
    m_list->setObjectName(QStringLiteral("WarningList"));
    m_list->setReadOnly(true);
    // Lines are not wrapped, so each warning line stays one row and long ones scroll sideways.
    m_list->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    for (const std::string &line : warning.Lines)
        lines << DisplayText(line);
    m_list->setPlainText(lines.join(QLatin1Char('\n')));

    auto buttons = QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok);
    if (warning.HelpTopic > 0)
        buttons |= QDialogButtonBox::Help;
    auto *box = new QDialogButtonBox(buttons, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    const int topic = warning.HelpTopic;
    // The topic is captured by value, so the lambda does not depend on the warning object, which
    // only lives for the call.
    connect(box, &QDialogButtonBox::helpRequested, this, [topic] { ShowHelpTopic(topic); });

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(m_text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The list takes the stretch, so resizing the window grows the list rather than the text above
    // it.
    layout->addWidget(m_list, 1);
    layout->addWidget(box);
    resize(480, 320);
}

void ShowScrollableWarning(const TScrollableWarning &warning, QWidget *parent)
{
    if (warning.empty())
        return;
    // The window lives on the stack and exec blocks until OK, so it is destroyed when the call
    // returns.
    TScrollableWarningWindow window(warning, parent);
    window.exec();
}

} // namespace korva
