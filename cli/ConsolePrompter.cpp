/*
 * Answers the core's questions on a console stream without reading input. Every message is printed
 * after carriage returns become line feeds. Yes/No questions take the preset answer, the rest take
 * Ok, and choices take their default option, with the answer noted on the stream.
 */
#include "ConsolePrompter.h"

#include <ostream>

namespace korva {

TConsolePrompter::TConsolePrompter(std::ostream &out)
    : m_out(out)
{ }

std::string TConsolePrompter::forTerminal(const std::string &text)
{
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a\r\nb\rc" becomes "a\nb\nc": a CR LF pair gives one line feed, and so does a lone CR.
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            lines += text[i];
        }
    }
    return lines;
}

TAnswer TConsolePrompter::ask(TMessageKind, const std::string &text, unsigned buttons, int)
{
    m_out << forTerminal(text) << '\n';
    // Any question that offers Yes or No gets the preset answer, even one that also offers Cancel.
    if (buttons & (BtnYes | BtnNo)) {
        m_out << "(answered " << (m_yesNo == TAnswer::Yes ? "Yes" : "No") << ")\n";
        return m_yesNo;
    }
    // The answer is noted only for OK/Cancel questions. A plain message returns Ok with no note.
    if ((buttons & BtnCancel) && (buttons & BtnOk))
        m_out << "(answered OK)\n";
    return TAnswer::Ok;
}

int TConsolePrompter::choose(const TChoice &choice)
{
    m_out << forTerminal(choice.Text) << '\n';
    const auto index = static_cast<std::size_t>(choice.DefaultIndex);
    // A negative default index turns into a huge unsigned value, so the note is skipped, but the
    // index is still returned.
    if (index < choice.Options.size())
        m_out << "(" << choice.GroupCaption << " " << choice.Options[index] << ")\n";
    return choice.DefaultIndex;
}

} // namespace korva
