#pragma once

// A receiver on a memory port with a fixed clock and a scripted prompter,
// recording every event it raises.

#include "gps/GPSReceiver.h"
#include "gps/GPSTime.h"
#include "support/ScriptedPrompter.h"
#include "support/TZone.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace korva::test {

// "$body*hh\r\n" with the right checksum.
inline std::string NMEA(const std::string &body)
{
    unsigned sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + body + tail;
}

inline double At(int year, int month, int day, int hour, int minute, double second)
{
    return *EncodeDate(year, month, day) + ((hour * 60 + minute) * 60 + second) / 86400.0;
}

// Whether a copy of the shared corpus of real captures lies beside the sources.
inline bool CorpusPresent()
{
    return std::filesystem::exists(std::filesystem::path(KORVA_CORPUS_DIR) / "gpsd");
}

// Skips a test that reads real captures when there are none.
#define KORVA_REQUIRE_CORPUS()                                                                     \
    if (!CorpusPresent())                                                                          \
    GTEST_SKIP() << "no copy of the shared corpus beside the sources"

// A capture from ../shared/corpus without its leading "#" lines.
inline std::string Capture(const std::string &name)
{
    std::ifstream in(std::filesystem::path(KORVA_CORPUS_DIR) / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    std::size_t start = 0;
    while (start < text.size() && text[start] == '#') {
        const std::size_t end = text.find('\n', start);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return text.substr(start);
}

template<class TReceiver> struct TReceiverBench
{
    explicit TReceiverBench(double now)
        : Clock(now)
    {
        auto memoryPort = std::make_unique<TMemoryPort>();
        Port = memoryPort.get();
        Receiver = std::make_unique<TReceiver>(std::move(memoryPort), Clock, Prompter);
        for (int e = 0; e < GPSEventCount; ++e)
            Receiver->SetEvent(static_cast<TGPSEvent>(e), [this, e](TGPSReceiver &) {
                if (static_cast<TGPSEvent>(e) != TGPSEvent::OnRawDataUpdate)
                    Events.push_back(static_cast<TGPSEvent>(e));
            });
    }

    void Feed(const std::string &bytes)
    {
        Receiver->Receive(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    }

    TFixedClock Clock;
    TScriptedPrompter Prompter;
    TMemoryPort *Port = nullptr;
    std::unique_ptr<TReceiver> Receiver;
    std::vector<TGPSEvent> Events;
};

// Writes every event the receiver raises, with what it says at that moment.
inline void RecordTrace(TGPSReceiver &receiver, std::ostringstream &trace)
{
    for (int e = 0; e < GPSEventCount; ++e)
        receiver.SetEvent(static_cast<TGPSEvent>(e), [&trace, e](TGPSReceiver &r) {
            const TGeodeticFix fix = r.GetGeodeticPosition();
            trace << EventName(static_cast<TGPSEvent>(e)) << ' ' << r.StatusString() << ' '
                  << fix.Valid << ' ' << fix.Latitude << ' ' << fix.Longitude << ' ' << fix.Altitude
                  << ' ' << FormatIsoTime(r.GetUTCSystemTime()) << ' ' << r.GetSatelliteCount()
                  << '\n';
        });
}

// Every event a receiver raises on bytes fed in pieces of the given size,
// with what the receiver says at that moment.
template<class TReceiver>
std::string PieceTrace(const std::string &bytes, std::size_t piece, bool anyTalker = false)
{
    TReceiverBench<TReceiver> bench(At(2026, 12, 13, 7, 0, 0));
    std::ostringstream trace;
    if constexpr (requires { bench.Receiver->AnyTalker; })
        bench.Receiver->AnyTalker = anyTalker;
    RecordTrace(*bench.Receiver, trace);
    bench.Receiver->Connect();
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        bench.Feed(bytes.substr(at, piece));
    return trace.str();
}

} // namespace korva::test
