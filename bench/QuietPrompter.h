#pragma once

// A prompter for benchmarks: every question gets its first answer.

#include "model/Prompter.h"

namespace korva::bench {

class TQuietPrompter : public TPrompter
{
public:
    TAnswer ask(TMessageKind, const std::string &, unsigned, int) override { return TAnswer::Ok; }
    int choose(const TChoice &choice) override { return choice.DefaultIndex; }
};

} // namespace korva::bench
