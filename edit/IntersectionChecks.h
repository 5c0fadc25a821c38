#pragma once

// The checks the intersection editor runs on its copy before applying it:
// each failing one is asked about, and No sends the user to the page and
// field at fault.

#include "IntersectionWorkingCopy.h"

#include <optional>
#include <string>
#include <vector>

namespace korva {

// What follows each message: leaving the editor (OK, Next, Previous) or
// applying and staying.
enum class TCheckSuffix { Exit, Apply };
std::string CheckSuffixText(TCheckSuffix suffix);

struct TEditCheck
{
    std::string Text; // without the suffix
    TEditPage Page = TEditPage::Timings;
    TFieldId Focus;
};

// The failing checks of the copy, in the order they are asked: the timing
// checks, then those of the position measurements.
std::vector<TEditCheck> IntersectionChecks(const TIntersectionWorkingCopy &copy);

// Asks about each failing check (Yes, No, Help) with the suffix; the check
// answered No, or none when every one was let pass.
std::optional<TEditCheck> RunIntersectionChecks(const TIntersectionWorkingCopy &copy,
                                                TCheckSuffix suffix, TPrompter &prompter);

} // namespace korva
