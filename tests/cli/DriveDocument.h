#pragma once

// Diagram files of synthetic drives for the commands on trip-log runs: one
// artery "Main" of intersections "Street 1" ... 1000 ft apart along the x
// axis of tests/gps/SyntheticDrive.h.

#include "files/DiagramStream.h"
#include "gps/SyntheticDrive.h"
#include "model/Defaults.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace korva::test {

// The first positioned intersections have one position measurement each;
// no arterial lanes.
inline TNetwork DriveNetwork(std::size_t count, std::size_t positioned)
{
    TNetwork network;
    ResetNetwork(network);
    const TPreferences prefs;
    TDiagramArterial &artery = NewArtery(network, prefs);
    artery.ArterialParms.DiagramName = "Main";
    AddNewIntersections(network, artery, static_cast<int>(count), prefs);
    for (std::size_t i = 0; i < count; ++i) {
        IntersectionLink &x = *artery.intersections()[i];
        x.IntersectName = "Street " + std::to_string(i + 1);
        if (i > 0)
            x.Distance = 1000;
        for (int a = 0; a < 2; ++a)
            for (LaneGroupRecord &g : x.Approaches[static_cast<std::size_t>(a)].LaneGroups)
                g.NumOfLanes = 0;
        if (i < positioned)
            x.Measurements = {
                {"(no label)", LatitudeOf({1000.0 * i, 0}), LongitudeOf({1000.0 * i, 0}), 0.0}};
    }
    return network;
}

inline void AddDrive(TNetwork &network, const std::string &name, TripLogType type,
                     const std::vector<TDriveReading> &readings)
{
    auto log = std::make_unique<TTripLog>(MakeLog(readings));
    log->Header.Name = name;
    log->Header.Type = type;
    network.TripLogs.append(std::move(log));
}

inline void WriteDriveDocument(const TNetwork &network, const std::filesystem::path &file)
{
    TByteWriter out;
    WriteDiagramStream(out, network, 13);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char *>(out.bytes().data()),
               static_cast<std::streamsize>(out.bytes().size()));
}

// An object's keys in their order.
inline std::vector<std::string> JsonKeys(const nlohmann::ordered_json &object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace korva::test
