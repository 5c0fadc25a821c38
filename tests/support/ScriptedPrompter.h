#pragma once

// A prompter for tests: records every message and answers from a script.

#include "model/Prompter.h"

#include <deque>
#include <string>
#include <vector>

namespace korva::test {

struct TAsked
{
    TMessageKind Kind;
    std::string Text;
    unsigned Buttons;
    std::string Caption; // empty: the program's title
};

class TScriptedPrompter : public TPrompter
{
public:
    std::vector<TAsked> Asked;
    std::vector<TChoice> Choices;
    std::deque<TAnswer> Answers; // taken in order; OK (or Yes) when empty
    std::deque<int> ChoiceAnswers; // taken in order; the default when empty

    TAnswer ask(TMessageKind kind, const std::string &text, unsigned buttons, int) override
    {
        Asked.push_back({kind, text, buttons, {}});
        if (!Answers.empty()) {
            const TAnswer answer = Answers.front();
            Answers.pop_front();
            return answer;
        }
        return (buttons & BtnYes) ? TAnswer::Yes : TAnswer::Ok;
    }

    TAnswer askTitled(const std::string &caption, TMessageKind kind, const std::string &text,
                      unsigned buttons, int helpTopic) override
    {
        const TAnswer answer = ask(kind, text, buttons, helpTopic);
        Asked.back().Caption = caption;
        return answer;
    }

    int choose(const TChoice &choice) override
    {
        Choices.push_back(choice);
        if (!ChoiceAnswers.empty()) {
            const int answer = ChoiceAnswers.front();
            ChoiceAnswers.pop_front();
            return answer;
        }
        return choice.DefaultIndex;
    }
};

} // namespace korva::test
