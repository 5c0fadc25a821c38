#include "IntersectionChecks.h"

#include "timing/TimingChecks.h"

namespace korva {

namespace {

// Where a timing warning sends the user: the first split field for the cycle
// sum, the movement's split, the first "Fixed" box when all are fixed.
TFieldId FocusOf(const TTimingWarning &warning)
{
    if (warning.Test == 4)
        return {TEditField::SplitFixed, DirRight, MvThrough};
    if (warning.Approach < 0)
        return {TEditField::Split, DirRight, MvThrough};
    return {TEditField::Split, warning.Approach, warning.Movement};
}

} // namespace

std::string CheckSuffixText(TCheckSuffix suffix)
{
    return suffix == TCheckSuffix::Exit ? "\r\nExit anyway?" : "\r\nApply changes anyway?";
}

std::vector<TEditCheck> IntersectionChecks(const TIntersectionWorkingCopy &copy)
{
    std::vector<TEditCheck> checks;
    for (TTimingWarning &warning :
         TimingWarningList(copy.network(), copy.artery(), copy.record(), copy.prefs()))
        checks.push_back({std::move(warning.Text), TEditPage::Timings, FocusOf(warning)});
    return checks;
}

std::optional<TEditCheck> RunIntersectionChecks(const TIntersectionWorkingCopy &copy,
                                                TCheckSuffix suffix, TPrompter &prompter)
{
    for (TEditCheck &check : IntersectionChecks(copy))
        if (prompter.ask(TMessageKind::Confirmation, check.Text + CheckSuffixText(suffix),
                         BtnYes | BtnNo | BtnHelp)
            != TAnswer::Yes)
            return std::move(check);
    return std::nullopt;
}

} // namespace korva
