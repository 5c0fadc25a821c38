/*
 * Replays a stored NMEA log through an NMEA receiver wired to a memory port, a fixed clock and a
 * prompter that always declines. A TTripLogRecorder records its fixes into a scratch network as it
 * would a live drive. Each geodetic position event records a fix, and each signal interruption
 * stops and restarts recording. The input is read in blocks and fed to the receiver with comment
 * lines cut out, and at the end the logs are moved from the scratch network to the caller.
 */
#include "gps/NmeaImport.h"

#include "gps/NMEAReceiver.h"
#include "gps/TripLogRecorder.h"

#include <QByteArray>

namespace korva {

namespace {

// Nobody to ask: the clock of an old log is never offered for setting.
class TNoPrompter : public TPrompter
{
public:
    // Every question is answered No, and every choice is declined with -1.
    TAnswer ask(TMessageKind, const std::string &, unsigned, int) override { return TAnswer::No; }
    int choose(const TChoice &) override { return -1; }
};

} // namespace

TTripLogImport ImportNmea(QIODevice &in, const TNmeaImportOptions &options)
{
    TNetwork scratch;
    scratch.GPSSync.SyncTime = options.SyncTime;
    TDocumentObserver nobody;
    TTripLogRecorder recorder(scratch, nobody);
    // A clock fixed at 0.0 keeps the import independent of when it runs.
    TFixedClock clock(0.0);
    TNoPrompter prompter;
    TNMEAStandardGPSReceiver receiver(std::make_unique<TMemoryPort>(), clock, prompter);
    receiver.AnyTalker = true;
    receiver.OfferToUpdateSystemTime = false;
    receiver.SetToleratedInterruption(options.ToleratedSeconds);
    receiver.SetEvent(TGPSEvent::OnGeodeticPosition,
                      [&](TGPSReceiver &r) { recorder.RecordFix(r); });
    receiver.SetEvent(TGPSEvent::OnSignalInterrupted, [&](TGPSReceiver &) {
        recorder.SetRecording(false);
        recorder.SetRecording(true);
    });
    receiver.Connect();
    recorder.SetRecording(true);
    // Blocks as they come; a "#" at the start of a line hides the line.
    QByteArray block(64 * 1024, Qt::Uninitialized);
    bool lineStart = true, comment = false;
    // Bytes up to a "#" at the start of a line are sent at once. The comment runs to the next line
    // break, and sending resumes after it. A comment still open at the end of a block carries into
    // the next block through comment and lineStart.
    for (qint64 n; (n = in.read(block.data(), block.size())) > 0;) {
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(block.constData());
        std::size_t from = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
            const std::uint8_t c = bytes[i];
            if (lineStart && c == '#') {
                receiver.Receive(bytes + from, i - from);
                comment = true;
            }
            lineStart = c == '\n' || c == '\r';
            if (comment && lineStart) {
                comment = false;
                from = i + 1;
            }
        }
        // A block that ends inside a comment sends nothing more, since the bytes before the
        // comment were sent when it began.
        if (!comment)
            receiver.Receive(bytes + from, static_cast<std::size_t>(n) - from);
    }
    recorder.SetRecording(false);
    receiver.Disconnect();

    TTripLogImport result;
    // Logs are taken from the front until none remain, so their order is kept.
    while (!scratch.TripLogs.empty())
        result.Logs.push_back(scratch.TripLogs.take(0));
    return result;
}

} // namespace korva
