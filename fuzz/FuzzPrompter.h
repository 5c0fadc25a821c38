#pragma once

// The user of a fuzz run: says nothing, and takes the default of every question.

#include "model/Prompter.h"

namespace korva::fuzz {

class TFuzzPrompter : public TPrompter
{
public:
    TAnswer ask(TMessageKind, const std::string &, unsigned buttons, int) override
    {
        return buttons & BtnYes ? TAnswer::Yes : TAnswer::Ok;
    }
    int choose(const TChoice &choice) override { return choice.DefaultIndex; }
};

} // namespace korva::fuzz
