// Fix acceptance, interruptions, the clock offer and the properties every
// receiver shares, driven through NMEA position sentences.

#include "GPSTestSupport.h"
#include "gps/Geodesy.h"
#include "gps/NMEAReceiver.h"

#include <cmath>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

using E = TGPSEvent;

// A valid fix at 10:mm:ss on 15 December 2019, 48 N 11 E, the speed in knots due north.
std::string FixAt(int minute, double second, double knots = 0.0)
{
    char body[128];
    // 4800.000,N and 01100.000,E are 48°00' N and 11°00' E. The heading field 0.0 means due north,
    // and the date field is 15 December 2019.
    std::snprintf(body, sizeof body, "GPRMC,10%02d%06.3f,A,4800.000,N,01100.000,E,%.2f,0.0,151219",
                  minute, second, knots);
    return NMEA(body);
}

struct ReceiverTest : ::testing::Test
{
    // The bench clock starts at the same instant as the fixes.
    TReceiverBench<TNMEAStandardGPSReceiver> Bench {At(2019, 12, 15, 10, 0, 0)};
    TNMEAStandardGPSReceiver &Receiver = *Bench.Receiver;

    void SetUp() override { Receiver.Connect(); }
    int Count(E event) const
    {
        return static_cast<int>(std::count(Bench.Events.begin(), Bench.Events.end(), event));
    }
};

TEST(GPSReceiverTextTest, StatusTextsAndEventNames)
{
    const std::pair<TGPSStatus, const char *> cases[] = {
        {TGPSStatus::GSNotConnected, "Not Connected"},
        {TGPSStatus::GSPolling, "Polling Device"},
        {TGPSStatus::GSInitializing, "Initializing"},
        {TGPSStatus::GSNotAnEarthmate, "Not an Earthmate GPS"},
        {TGPSStatus::GSNotAGarmin, "GPS data not Garmin proprietary"},
        {TGPSStatus::GSSearchingForFix, "Searching for Fix"},
        {TGPSStatus::GSTracking, "Tracking"},
        {TGPSStatus::GSDownloading, "Downloading Logs"},
    };
    for (const auto &[status, text] : cases)
        EXPECT_STREQ(StatusText(status), text);
    EXPECT_STREQ(EventName(E::OnReceiverID), "OnReceiverID");
    EXPECT_STREQ(EventName(E::OnSignalInterrupted), "OnSignalInterrupted");
    EXPECT_STREQ(EventName(E::OnRawDataUpdate), "OnRawDataUpdate");
}

TEST_F(ReceiverTest, ConnectPollsAndDisconnectCloses)
{
    // Connect opens the port at 4800 baud with RTS/CTS flow and DTR off, and then polls.
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSPolling);
    EXPECT_TRUE(Bench.Port->isOpen());
    EXPECT_EQ(Bench.Port->Settings.Baud, 4800);
    EXPECT_EQ(Bench.Port->Settings.HWFlowOptions, HwUseRTS | HwRequireCTS);
    EXPECT_FALSE(Bench.Port->Settings.EnableDTROnOpen);
    Receiver.DownloadMode = TDownloadMode::Tracks;
    Receiver.Disconnect();
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSNotConnected);
    // Disconnect also resets the download mode.
    EXPECT_EQ(Receiver.DownloadMode, TDownloadMode::None);
    EXPECT_FALSE(Bench.Port->isOpen());
    // Bytes arriving on a closed port are not read.
    Bench.Feed(FixAt(0, 0) + FixAt(0, 1));
    EXPECT_TRUE(Bench.Events.empty());
}

// Two fixes one second apart reach tracking. Repeating the same instant drops the position back to
// searching without an interruption event, and the repeat is not reported as a position.
TEST_F(ReceiverTest, RepeatedInstantIsNoNewFix)
{
    Bench.Feed(FixAt(0, 0) + FixAt(0, 1));
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSTracking);
    EXPECT_TRUE(Receiver.PositionIsValid());
    Bench.Feed(FixAt(0, 1));
    EXPECT_FALSE(Receiver.PositionIsValid());
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSSearchingForFix);
    EXPECT_EQ(Count(E::OnGeodeticPosition), 2);
    EXPECT_EQ(Count(E::OnSignalInterrupted), 0);
}

TEST_F(ReceiverTest, GapsLongerThanTheToleranceInterruptWhenFixesResume)
{
    // The first fix after connecting never counts as an interruption.
    Bench.Feed(FixAt(0, 0) + FixAt(0, 1));
    // Two fixes come first because the first fix after connecting is never compared with a
    // previous one.
    Bench.Feed(FixAt(0, 8)); // exactly 7 s: tolerated
    EXPECT_EQ(Count(E::OnSignalInterrupted), 0);
    // The interruption is raised just before the position of the late fix, and that fix is not
    // valid.
    Bench.Feed(FixAt(0, 16)); // 8 s
    EXPECT_EQ(Bench.Events.back(), E::OnGeodeticPosition);
    EXPECT_EQ(Bench.Events[Bench.Events.size() - 2], E::OnSignalInterrupted);
    EXPECT_FALSE(Receiver.PositionIsValid());
    // The last fix time was cleared, so the next fix is taken normally.
    Bench.Feed(FixAt(0, 30) + FixAt(0, 31));
    // The fix at 30 s comes 14 s after the one at 16 s, yet it does not interrupt.
    EXPECT_EQ(Count(E::OnSignalInterrupted), 1);
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSTracking);
}

TEST_F(ReceiverTest, PropertiesKeepTheirBounds)
{
    // Zero or negative tolerances fall back to 7 s, and the raw line count has a floor of 1.
    Receiver.SetToleratedInterruption(0);
    EXPECT_EQ(Receiver.ToleratedInterruption(), 7);
    Receiver.SetToleratedInterruption(-3);
    EXPECT_EQ(Receiver.ToleratedInterruption(), 7);
    Receiver.SetSavedRawDataLines(0);
    EXPECT_EQ(Receiver.SavedRawDataLines(), 1);
    // With one line kept, only the last raw line remains.
    Bench.Feed(FixAt(0, 0) + "$GPXXX,1*00\r\n");
    ASSERT_EQ(Receiver.RawDataLines().size(), 1u);
    EXPECT_EQ(Receiver.RawDataLines().front(), "$GPXXX,1*00");
    // A serial setting changed while tracking disconnects first.
    Receiver.SetSavedRawDataLines(24);
    Bench.Feed(FixAt(0, 1) + FixAt(0, 2));
    ASSERT_EQ(Receiver.Status(), TGPSStatus::GSTracking);
    TSerialSettings serial = Receiver.SerialSettings();
    serial.Baud = 9600;
    // Changing the serial settings while tracking disconnects the receiver but keeps the new baud
    // rate.
    Receiver.SetSerialSettings(serial);
    EXPECT_EQ(Receiver.Status(), TGPSStatus::GSNotConnected);
    EXPECT_FALSE(Bench.Port->isOpen());
    EXPECT_EQ(Receiver.SerialSettings().Baud, 9600);
}

TEST_F(ReceiverTest, RawLinesKeepTheLastOnesOldestFirst)
{
    Receiver.SetSavedRawDataLines(2);
    // CR LF, LF alone and CR alone each end a line. Only the last two lines are kept, oldest
    // first.
    Bench.Feed("$A*41\r\n$B*42\n$C*43\r");
    EXPECT_EQ(
        std::vector<std::string>(Receiver.RawDataLines().begin(), Receiver.RawDataLines().end()),
        (std::vector<std::string> {"$B*42", "$C*43"}));
}

struct ClockCase
{
    // Seconds are divided by 86400 because At and the clock count in days.
    double Offset; // seconds the computer's clock is behind the fix
    bool Asked;
};

struct ClockTest : ReceiverTest, ::testing::WithParamInterface<ClockCase>
{
};

// The tolerance lies between 3.4 s and 5.6 s in either direction. After a "No", moving the clock
// 10 s further off does not ask again, and the clock is never set.
TEST_P(ClockTest, OffersTheClockOnceBeyondTheTolerance)
{
    Receiver.OfferToUpdateSystemTime = true;
    // The clock is off at the second fix, 10:00:01, which is the one that reaches tracking.
    Bench.Clock.Now = At(2019, 12, 15, 10, 0, 1) - GetParam().Offset / 86400.0;
    Bench.Prompter.Answers = {TAnswer::No};
    Bench.Feed(FixAt(0, 0) + FixAt(0, 1));
    ASSERT_EQ(Receiver.Status(), TGPSStatus::GSTracking);
    ASSERT_EQ(Bench.Prompter.Asked.size(), GetParam().Asked ? 1u : 0u);
    Bench.Clock.Now -= 10.0 / 86400.0;
    Bench.Feed(FixAt(0, 2) + FixAt(0, 3));
    EXPECT_EQ(Bench.Prompter.Asked.size(), GetParam().Asked ? 1u : 0u);
    EXPECT_FALSE(Bench.Clock.SetTo);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ClockTest,
                         ::testing::Values(ClockCase {3.4, false}, ClockCase {-3.4, false},
                                           ClockCase {5.6, true}, ClockCase {-5.6, true}));

// No answer is scripted here, and the clock is still set, as SetTo shows below.
TEST_F(ReceiverTest, ClockQuestionTextAndAdjustment)
{
    Receiver.OfferToUpdateSystemTime = true;
    const double behind = 5.6 / 86400.0;
    Bench.Clock.Now = At(2019, 12, 15, 10, 0, 1) - behind;
    Bench.Feed(FixAt(0, 0) + FixAt(0, 1));
    ASSERT_EQ(Bench.Prompter.Asked.size(), 1u);
    const TAsked &asked = Bench.Prompter.Asked[0];
    EXPECT_EQ(asked.Kind, TMessageKind::Confirmation);
    EXPECT_EQ(asked.Caption, "Update System Time");
    EXPECT_EQ(asked.Buttons, BtnYes | BtnNo);
    // The text shows local times, with the actual time being the system time plus the 5.6 s it is
    // behind.
    const double local = Bench.Clock.LocalNow();
    EXPECT_EQ(asked.Text,
              "Your computer system's clock is off.\n\r\tSystem time: " + FormatDateTimeText(local)
                  + "\n\r\tActual time: " + FormatDateTimeText(local + behind)
                  + "\n\rThe difference is 5.6 seconds.\n\rWould you like to adjust your "
                    "system's clock by this amount?");
    // Asked after the position event of the message, not inside it.
    EXPECT_EQ(Bench.Events.back(), E::OnGeodeticPosition);
    ASSERT_TRUE(Bench.Clock.SetTo);
    // The clock is set to the fix instant to within a millisecond.
    EXPECT_NEAR(*Bench.Clock.SetTo * 86400.0, At(2019, 12, 15, 10, 0, 1) * 86400.0, 1e-3);
}

TEST_F(ReceiverTest, RefusedClockSettingIsTold)
{
    Receiver.OfferToUpdateSystemTime = true;
    // The clock is 9 s ahead of the fix at 10:00:01, enough to ask. The refusal then makes setting
    // fail, and the failure is told as a second, error message with the refusal text and no
    // caption.
    Bench.Clock.Now = At(2019, 12, 15, 10, 0, 10);
    Bench.Clock.Refusal = "No right.";
    Bench.Feed(FixAt(0, 0) + FixAt(0, 1));
    ASSERT_EQ(Bench.Prompter.Asked.size(), 2u);
    EXPECT_EQ(Bench.Prompter.Asked[1].Kind, TMessageKind::Error);
    EXPECT_EQ(Bench.Prompter.Asked[1].Text, "The system clock could not be set.\n\rNo right.");
    EXPECT_EQ(Bench.Prompter.Asked[1].Caption, "");
}

TEST_F(ReceiverTest, ADayOffBlamesTheReceiversDate)
{
    Receiver.OfferToUpdateSystemTime = true;
    // Two days apart, from 15 to 17 December, gives a warning instead of a question, and the clock
    // is left alone.
    Bench.Clock.Now = At(2019, 12, 17, 10, 0, 1);
    Bench.Feed(FixAt(0, 0) + FixAt(0, 1));
    ASSERT_EQ(Bench.Prompter.Asked.size(), 1u);
    EXPECT_EQ(Bench.Prompter.Asked[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(Bench.Prompter.Asked[0].Text,
              "The time from the GPS receiver differs from your computer system's clock by 2.0 "
              "days.\n\rThe receiver's date looks wrong, so the clock is left as it is.");
    EXPECT_FALSE(Bench.Clock.SetTo);
}

TEST_F(ReceiverTest, ExtrapolatesOnlyAtSpeed)
{
    Bench.Clock.Now = At(2019, 12, 15, 10, 0, 1);
    // 0.8 × 3600 / 1852 knots is 0.8 m/s. At that speed the extrapolated position stays on the
    // last fix.
    Bench.Feed(FixAt(0, 0, 0.8 * 3600 / 1852) + FixAt(0, 1, 0.8 * 3600 / 1852));
    Bench.Clock.Now += 1.0 / 86400.0;
    const TGeodeticFix slow = Receiver.GetExtrapolatedPosition();
    EXPECT_TRUE(slow.Valid);
    EXPECT_EQ(slow.Latitude, Receiver.GetGeodeticPosition().Latitude);

    Bench.Clock.Now = At(2019, 12, 15, 10, 0, 2);
    // At 20 m/s due north, one second later the extrapolated position lies 20 m away to within 0.1
    // m, further north, with the same longitude.
    Bench.Feed(FixAt(0, 2, 20.0 * 3600 / 1852));
    Bench.Clock.Now += 1.0 / 86400.0;
    const TGeodeticFix fix = Receiver.GetGeodeticPosition();
    const TGeodeticFix moved = Receiver.GetExtrapolatedPosition();
    const TECEF a = GeodeticToECEF(fix.Latitude, fix.Longitude, 0);
    const TECEF b = GeodeticToECEF(moved.Latitude, moved.Longitude, 0);
    EXPECT_NEAR(std::hypot(a.X - b.X, a.Y - b.Y, a.Z - b.Z), 20.0, 0.1);
    EXPECT_GT(moved.Latitude, fix.Latitude);
    EXPECT_EQ(moved.Longitude, fix.Longitude);
}

} // namespace
} // namespace korva::test
