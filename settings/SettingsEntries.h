#pragma once

// Every named binary value of the settings store, declared in one place.

#include "files/UtdfFileNames.h"
#include "gps/GPSConnectionSettings.h"
#include "model/PreferenceRecords.h"
#include "model/TripLogOptions.h"
#include "settings/SettingsStore.h"
#include "settings/UpdateCheckSettings.h"

namespace korva::settings {

inline const TBinarySetting<TUnitsOfMeasure> UnitsOfMeasure {"UnitsOfMeasure", EncodeUnits,
                                                             DecodeUnits};
inline const TBinarySetting<TDefaultSettings> Defaults {"Defaults", EncodeDefaults, DecodeDefaults};
inline const TBinarySetting<TLayoutSettings> Layout {"Layout", EncodeLayout, DecodeLayout};
inline const TBinarySetting<TDiagramColors> Colors {"Colors", EncodeColors, DecodeColors};
inline const TBinarySetting<TDesktopSettings> Desktop {"Desktop", EncodeDesktop, DecodeDesktop};
inline const TBinarySetting<TGPSConnectionSettings> GPSConnection {
    "GPSConnection", EncodeGPSConnection, DecodeGPSConnection};
inline const TBinarySetting<TUpdateCheckSettings> UpdateCheck {"UpdateCheck", EncodeUpdateCheck,
                                                               DecodeUpdateCheck};
// The UTDF dialog's table names and check boxes; its window placement shares the name.
inline const TBinarySetting<TUtdfFileNames> UTDFFileNames {"UTDFFileNames", EncodeUtdfFileNames,
                                                           DecodeUtdfFileNames};
// The trip logs' analysis options, read when a trip dialog opens.
inline const TBinarySetting<TTripLogOptions> TravelTimeAndDelayOptions {
    "TravelTimeAndDelayOptions", EncodeTripLogOptions, DecodeTripLogOptions};

} // namespace korva::settings
