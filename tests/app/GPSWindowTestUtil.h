#pragma once

// The main window with its receivers on memory ports and a clock standing at
// the drive's start, so tests feed the bytes a receiver would send.

#include "MainWindowTestUtil.h"
#include "app/CommandActions.h"
#include "app/GPSCommands.h"
#include "app/GPSLogging.h"
#include "gps/GPSClock.h"
#include "gps/GPSTestSupport.h"
#include "settings/SettingsEntries.h"

#include <cstdio>
#include <string>

namespace korva::test {

// A memory port that can refuse to open.
class TTestPort : public TMemoryPort
{
public:
    explicit TTestPort(std::string refusal)
        : m_refusal(std::move(refusal))
    { }
    std::string open(const TSerialSettings &settings) override
    {
        return m_refusal.empty() ? TMemoryPort::open(settings) : m_refusal;
    }

private:
    std::string m_refusal;
};

// The drive starts 13 December 2026 at 10:00:00 UTC, 48 N 11 E.
inline double DriveStart()
{
    return At(2026, 12, 13, 10, 0, 0);
}

// A valid fix s seconds into the drive, heading north at 10 m/s (19.438 knots,
// 0.0054 minutes of latitude a second).
inline std::string DriveFix(int s)
{
    char body[128];
    std::snprintf(body, sizeof body,
                  "GPRMC,10%02d%02d.000,A,48%07.4f,N,01100.000,E,19.438,0.0,131226", s / 60, s % 60,
                  0.0054 * s);
    return NMEA(body);
}

class GPSWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        gps().setClock(&clock);
        gps().setPortMaker([this](TReceiverType type, const TGPSLink &link) {
            Made.emplace_back(type, link);
            auto made = std::make_unique<TTestPort>(Refusal);
            port = made.get();
            return made;
        });
    }

    TGPSCommands &gps() { return window->gpsCommands(); }
    TTripLogRecorder &recorder() { return gps().logging().recorder(); }

    void storeConnection(const TGPSConnectionSettings &settings)
    {
        TSettingsStore(iniFile()).write(settings::GPSConnection, settings);
    }

    void feed(const std::string &bytes)
    {
        gps().receiver()->Receive(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                  bytes.size());
        ProcessEvents();
    }

    // Tracking from fix 0 of the drive: a receiver takes the second valid fix in a row.
    void track()
    {
        gps().StartGPSTracking();
        feed(DriveFix(0) + DriveFix(1));
    }

    // Fixes s = first .. last of the drive.
    void drive(int first, int last)
    {
        for (int s = first; s <= last; ++s)
            feed(DriveFix(s));
    }

    QAction *command(TCommand c) const { return window->commands().action(c); }

    TFixedClock clock {DriveStart()};
    std::string Refusal; // the next port refuses to open with this reason
    TTestPort *port = nullptr;
    std::vector<std::pair<TReceiverType, TGPSLink>> Made;
};

} // namespace korva::test
