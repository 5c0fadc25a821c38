#pragma once

// Every named binary value of the settings store, declared in one place.

#include "files/UtdfFileNames.h"
#include "gps/GPSConnectionSettings.h"
#include "model/PreferenceRecords.h"
#include "model/TripLogOptions.h"
#include "settings/SettingsStore.h"
#include "settings/UpdateCheckSettings.h"
#include "timing/OptimizeTerms.h"

#include <algorithm>
#include <string>
#include <vector>

namespace korva::settings {

inline const TBinarySetting<TUnitsOfMeasure> UnitsOfMeasure {"UnitsOfMeasure", EncodeUnits,
                                                             DecodeUnits};
inline const TBinarySetting<TDefaultSettings> Defaults {"Defaults", EncodeDefaults, DecodeDefaults};
inline const TBinarySetting<TLayoutSettings> Layout {"Layout", EncodeLayout, DecodeLayout};
inline const TBinarySetting<TDiagramColors> Colors {"Colors", EncodeColors, DecodeColors};
inline const TBinarySetting<TDesktopSettings> Desktop {"Desktop", EncodeDesktop, DecodeDesktop};
inline const TBinarySetting<TGPSConnectionSettings> GPSConnection {
    "GPSConnection", EncodeGPSConnection, DecodeGPSConnection};
// The GPS connection beyond the stored record: a typed device path for the
// serial port, gpsd's "host:port", and whether NMEA sentences of any talker count.
inline std::vector<std::uint8_t> EncodeText(const std::string &text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}
inline bool DecodeText(const std::vector<std::uint8_t> &bytes, std::string &text)
{
    // A device path or an address; anything longer is no use to either.
    text.assign(bytes.begin(), bytes.begin() + std::min<std::ptrdiff_t>(std::ssize(bytes), 1024));
    return true;
}
inline std::vector<std::uint8_t> EncodeFlag(const bool &on)
{
    return {static_cast<std::uint8_t>(on ? 1 : 0)};
}
inline bool DecodeFlag(const std::vector<std::uint8_t> &bytes, bool &on)
{
    if (bytes.size() != 1)
        return false;
    on = bytes[0] != 0;
    return true;
}
inline const TBinarySetting<std::string> GPSPortName {"GPSPortName", EncodeText, DecodeText};
inline const TBinarySetting<std::string> GPSDaemon {"GPSDaemon", EncodeText, DecodeText};
inline const TBinarySetting<bool> GPSAnyTalker {"GPSAnyTalker", EncodeFlag, DecodeFlag};
inline const TBinarySetting<TUpdateCheckSettings> UpdateCheck {"UpdateCheck", EncodeUpdateCheck,
                                                               DecodeUpdateCheck};
// The UTDF dialog's table names and check boxes; its window placement shares the name.
inline const TBinarySetting<TUtdfFileNames> UTDFFileNames {"UTDFFileNames", EncodeUtdfFileNames,
                                                           DecodeUtdfFileNames};
// The offset optimisation's choices: its fixed 8 bytes, read only when whole.
inline const TBinarySetting<TOptimizeSettings> Optimization {
    "Optimization",
    [](const TOptimizeSettings &s) {
        const auto bytes = Encode(s);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    },
    [](const std::vector<std::uint8_t> &bytes, TOptimizeSettings &s) {
        Decode(bytes.data(), bytes.size(), s);
        return bytes.size() == TOptimizeSettings::Size;
    }};

// The trip logs' analysis options, read when a trip dialog opens.
inline const TBinarySetting<TTripLogOptions> TravelTimeAndDelayOptions {
    "TravelTimeAndDelayOptions", EncodeTripLogOptions, DecodeTripLogOptions};

} // namespace korva::settings
