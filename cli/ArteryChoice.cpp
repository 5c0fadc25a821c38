/*
 * Turns an --artery option into a number, with "all" as 0 and otherwise a whole number from 1 to
 * the artery count, and picks the trip-log options stored in the settings or the defaults.
 */
#include "cli/ArteryChoice.h"

#include "settings/SettingsEntries.h"

#include <iostream>

namespace korva {

std::optional<int> WholeNumber(const std::string &text)
{
    try {
        std::size_t used = 0;
        // stoi throws when there are no digits or the value is out of range. used must reach the
        // end of the text, so "3x" fails, while leading spaces that stoi skips are counted and
        // pass.
        const int n = std::stoi(text, &used);
        if (used == text.size())
            return n;
    } catch (const std::exception &) { }
    return std::nullopt;
}

std::optional<int> ChosenArtery(const std::string &text, int count, std::string_view command)
{
    if (text == "all")
        return 0;
    // Only "all" gives 0, since "0" fails the lower bound; with a count of 0 every number is
    // refused.
    if (const std::optional<int> n = WholeNumber(text); n && *n >= 1 && *n <= count)
        return n;
    std::cerr << "korva " << command << ": --artery must be all or a number from 1 to " << count
              << ": " << text << '\n';
    return std::nullopt;
}

TTripLogOptions StoredTripLogOptions(const TCliContext &context)
{
    return context.DefaultPrefs ? TTripLogOptions {}
                                : TSettingsStore().read(settings::TravelTimeAndDelayOptions);
}

} // namespace korva
