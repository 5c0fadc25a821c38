#pragma once

// Prompters for benchmarks: every question gets its first answer, or Yes.

#include "model/Prompter.h"

namespace korva::bench {

class TQuietPrompter : public TPrompter
{
public:
    TAnswer ask(TMessageKind, const std::string &, unsigned, int) override { return TAnswer::Ok; }
    int choose(const TChoice &choice) override { return choice.DefaultIndex; }
};

// Says Yes wherever Yes is offered, else OK.
class TYesPrompter : public TPrompter
{
public:
    TAnswer ask(TMessageKind, const std::string &, unsigned buttons, int) override
    {
        return (buttons & BtnYes) ? TAnswer::Yes : TAnswer::Ok;
    }
    int choose(const TChoice &choice) override { return choice.DefaultIndex; }
};

} // namespace korva::bench
