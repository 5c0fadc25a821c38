#pragma once

// The desktop program's answers to the core's questions: message boxes with
// the question's text, kind and buttons, and a small dialog of radio buttons
// for a choice.

#include "model/Prompter.h"

#include <QMessageBox>
#include <QString>

class QWidget;

namespace korva {

class TMessagePrompter : public TPrompter
{
public:
    // The boxes are titled with the program's title.
    explicit TMessagePrompter(QWidget *parent, const QString &title = QStringLiteral("Korvara"));

    TAnswer ask(TMessageKind kind, const std::string &text, unsigned buttons,
                int helpTopic = 0) override;
    TAnswer askTitled(const std::string &caption, TMessageKind kind, const std::string &text,
                      unsigned buttons, int helpTopic = 0) override;
    int choose(const TChoice &choice) override;

private:
    TAnswer askBox(const QString &caption, TMessageKind kind, const std::string &text,
                   unsigned buttons, int helpTopic);

    QWidget *m_parent;
    QString m_title;
};

// A message's text for a message box: "\r\n" and a lone "\r" become line breaks.
QString MessageBoxText(const std::string &text);

QMessageBox::Icon MessageBoxIcon(TMessageKind kind);

} // namespace korva
