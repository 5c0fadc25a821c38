#pragma once

#include "cli/DumpJson.h"
#include "model/Preferences.h"

namespace korva {

// The five preference records as JSON, under the names of their fields.
Json DumpPreferences(const TPreferences &prefs);

} // namespace korva
