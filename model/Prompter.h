#pragma once

// The one way the core talks to the user: a question or message with a fixed
// text, kind and set of buttons. The desktop program answers with message
// boxes, the command-line tool prints and answers by its flags, and tests
// script the answers.

#include <string>
#include <vector>

namespace korva {

enum class TMessageKind { Error, Warning, Confirmation, Information };

enum TButtons : unsigned {
    BtnOk = 1,
    BtnCancel = 2,
    BtnYes = 4,
    BtnNo = 8,
    BtnHelp = 16,
};

enum class TAnswer { Ok, Cancel, Yes, No };

// A choice between a few labelled options (a small dialog of radio buttons).
struct TChoice
{
    std::string Title;
    std::string Text;
    std::string GroupCaption;
    std::vector<std::string> Options;
    int DefaultIndex = 0;
};

class TPrompter
{
public:
    virtual ~TPrompter() = default;
    // Texts are UTF-8; "\r", "\n" and "\t" are line breaks and tabs.
    virtual TAnswer ask(TMessageKind kind, const std::string &text, unsigned buttons,
                        int helpTopic = 0) = 0;
    // The same under a caption of its own instead of the program's title.
    virtual TAnswer askTitled(const std::string &caption, TMessageKind kind,
                              const std::string &text, unsigned buttons, int helpTopic = 0)
    {
        (void)caption;
        return ask(kind, text, buttons, helpTopic);
    }
    // Returns the chosen option's index, or -1 when the choice was cancelled.
    virtual int choose(const TChoice &choice) = 0;
};

} // namespace korva
