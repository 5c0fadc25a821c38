#pragma once

// The pages of KorvaWin's help and the topic numbers by which messages and
// dialogs ask for them. Every topic and page the code names is listed in
// HelpEntries; the help collection gives each topic number as the id of a
// keyword, so a message's Help button finds its page by the number alone.

#include <string_view>

namespace korva::help {

// Topic numbers of messages and dialogs.
enum THelpTopic : int {
    NoTopic = 0,
    DeleteMeasurement = 25,
    NewFileForTripLog = 81,
    Templates = 121,
    PetraVolumes = 128,
    UtdfFiles = 147,
    IntersectionIds = 151,
    OffsetReferenceChanged = 176,
    TravelTimeReport = 195,
    GpsWindow = 196,
    GpsPosition = 197,
    GpsSatellites = 198,
    GpsClocks = 199,
    GpsTripLogs = 200,
    GpsOptions = 201,
    GpsSetup = 202,
    GeographicCoordinates = 204,
    GpsDiagnostics = 210,
    TripPlot = 226,
    TripProperties = 227,
    TripFilter = 228,
    ExportTripLog = 229,
    Waypoints = 232,
};

// Pages of windows, dialogs and the Help menu, by file name in the collection.
namespace page {
inline constexpr std::string_view Contents = "index.html";
inline constexpr std::string_view Commands = "commands.html";
inline constexpr std::string_view FrequentQuestions = "faq.html";
inline constexpr std::string_view UsingHelp = "usinghelp.html";
inline constexpr std::string_view MainWindow = "mainwindow.html";
inline constexpr std::string_view DiagramWindow = "diagramwindow.html";
inline constexpr std::string_view Annotations = "annotations.html";
inline constexpr std::string_view Files = "files.html";
inline constexpr std::string_view NetworkParameters = "networkdialog.html";
inline constexpr std::string_view Printing = "printing.html";
inline constexpr std::string_view ChooseArteries = "printing.html#choose";
inline constexpr std::string_view TimingsReport = "timingsreport.html";
inline constexpr std::string_view Preferences = "preferences.html";
inline constexpr std::string_view IntersectionEditor = "intersectioneditor.html";
inline constexpr std::string_view ArteryEditor = "arteryeditor.html";
inline constexpr std::string_view Outline = "outline.html";
inline constexpr std::string_view NetworkView = "networkview.html";
inline constexpr std::string_view Optimization = "optimize.html";
inline constexpr std::string_view OptimizeOffsets = "optimize.html#offsets";
inline constexpr std::string_view MaxBandwidth = "optimize.html#exact";
inline constexpr std::string_view About = "about.html";
inline constexpr std::string_view Updates = "updates.html";
inline constexpr std::string_view KorvaCopy = "KorvaCopy.html";
} // namespace page

struct THelpEntry
{
    int Topic; // NoTopic for a page reached by name only
    std::string_view Page; // file name, with an anchor for a part of a page
};

// Every topic and page the program asks for.
inline constexpr THelpEntry HelpEntries[] = {
    {NoTopic, page::Contents},
    {NoTopic, page::Commands},
    {NoTopic, page::FrequentQuestions},
    {NoTopic, page::UsingHelp},
    {NoTopic, page::MainWindow},
    {NoTopic, page::DiagramWindow},
    {NoTopic, page::Annotations},
    {NoTopic, page::Files},
    {NoTopic, page::NetworkParameters},
    {NoTopic, page::Printing},
    {NoTopic, page::ChooseArteries},
    {NoTopic, page::TimingsReport},
    {NoTopic, page::Preferences},
    {NoTopic, page::IntersectionEditor},
    {NoTopic, page::ArteryEditor},
    {NoTopic, page::Outline},
    {NoTopic, page::NetworkView},
    {NoTopic, page::Optimization},
    {NoTopic, page::OptimizeOffsets},
    {NoTopic, page::MaxBandwidth},
    {NoTopic, page::About},
    {NoTopic, page::Updates},
    {NoTopic, page::KorvaCopy},
    {DeleteMeasurement, "geocoordinates.html#measurements"},
    {NewFileForTripLog, "triplogs.html#recording"},
    {Templates, "templates.html"},
    {PetraVolumes, "petra.html"},
    {UtdfFiles, "utdf.html"},
    {IntersectionIds, "intersectionids.html"},
    {OffsetReferenceChanged, "offsetreference.html"},
    {TravelTimeReport, "ttdreport.html"},
    {GpsWindow, "gpswindow.html"},
    {GpsPosition, "gpswindow.html#position"},
    {GpsSatellites, "gpswindow.html#satellites"},
    {GpsClocks, "gpswindow.html#clocks"},
    {GpsTripLogs, "gpswindow.html#triplogs"},
    {GpsOptions, "gpswindow.html#options"},
    {GpsSetup, "gpswindow.html#setup"},
    {GeographicCoordinates, "geocoordinates.html"},
    {GpsDiagnostics, "gpswindow.html#diagnostics"},
    {TripPlot, "tripplots.html"},
    {TripProperties, "triplogs.html#properties"},
    {TripFilter, "tripfilter.html"},
    {ExportTripLog, "triplogs.html#export"},
    {Waypoints, "waypoints.html"},
};

} // namespace korva::help
