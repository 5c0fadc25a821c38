#pragma once

// The through bandwidth of an artery as the optimisation dialogs show it:
// what the present offsets give, and what the exact optimiser can reach
// with the present lead/lag sequences.

#include "model/Network.h"
#include "model/Preferences.h"

#include <QString>
#include <optional>

namespace korva {

// Seconds both ways together that the exact optimiser reaches, worked out on
// a copy of the document; none for an artery it cannot work on. The search
// is cut short after seconds, keeping the widest bands found.
std::optional<double> AttainableBandwidth(const TNetwork &network, const TDiagramArterial &artery,
                                          const TPreferences &prefs, double seconds);

// "Through bandwidth 31 s of an attainable 38 s", or the first half alone
// when nothing is known of the attainable bands.
QString BandwidthLineText(double present, std::optional<double> attainable);

// The line for an artery as it stands.
QString BandwidthLine(const TNetwork &network, const TDiagramArterial &artery,
                      const TPreferences &prefs);

} // namespace korva
