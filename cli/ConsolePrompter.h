#pragma once

// Answers the core's questions on the console: every message is printed to
// the error stream, and questions take the answer the command's flags chose.

#include "model/Prompter.h"

#include <iosfwd>

namespace korva {

class TConsolePrompter : public TPrompter
{
public:
    explicit TConsolePrompter(std::ostream &out);

    // The answer to Yes/No questions (Yes unless a flag said otherwise).
    void setYesNoAnswer(TAnswer answer) { m_yesNo = answer; }

    TAnswer ask(TMessageKind kind, const std::string &text, unsigned buttons,
                int helpTopic = 0) override;
    int choose(const TChoice &choice) override;

    // A message's text as lines for a terminal: carriage returns become line feeds.
    static std::string forTerminal(const std::string &text);

private:
    std::ostream &m_out;
    TAnswer m_yesNo = TAnswer::Yes;
};

} // namespace korva
