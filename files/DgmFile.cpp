/*
 * Edits an older diagram file format while keeping its exact bytes. read() checks a version marker
 * and signature, parses the file, and validates each artery before any parameters are transferred.
 * During parsing, the raw bytes of every artery head, intersection record and measurement list are
 * kept in Stored, in step with Network's arteries and intersections. bytes() writes the file back
 * from those raw bytes, replacing only the intersection fields that changed in Network. write()
 * makes a backup first, then replaces the file and reports what was copied.
 */
#include "DgmFile.h"

#include "files/Backup.h"
#include "files/ByteStream.h"
#include "files/DiagramFile.h"
#include "files/EmbeddedBlocks.h"
#include "model/Text1252.h"
#include "timing/TimingChecks.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace korva {

namespace fs = std::filesystem;

namespace {

// This version is passed to the annotation and trip log readers, and recorded after a successful
// parse.
constexpr int kCopyVersion = 13;
constexpr std::uint8_t kVersionMarker = 1;
constexpr char kSignature[] = "\x0aKORVAgm013";
// Only the 11 signature bytes after the marker are compared; the string's terminating null is left
// out.
constexpr std::size_t kSignatureSize = 11;

std::string Quoted(const std::string &text)
{
    return "\r\n   \"" + text + "\"";
}

std::string Name(const std::string &stored)
{
    // Names are stored in Windows-1252 and converted to UTF-8 for messages.
    return Cp1252ToUtf8(stored);
}

std::string NeedsDirectionText(const TDiagramArterial &artery, const fs::path &file)
{
    return "Cannot transfer parameters.  The diagram "
        + Quoted(Name(artery.ArterialParms.DiagramName)) + "\r\nin the file" + Quoted(file.string())
        + "\r\nneeds a \"Forward\" Direction (N,S,E, or W).";
}

std::string NeedsIdText(const TDiagramArterial &artery, const IntersectionLink &x,
                        const fs::path &file)
{
    return "Cannot transfer parameters.  The intersection " + Quoted(Name(x.IntersectName))
        + "\r\nin the diagram " + Quoted(Name(artery.ArterialParms.DiagramName)) + "\r\nin the file"
        + Quoted(file.string()) + "\r\nneeds a nonzero ID Number.";
}

std::string NeedsPhaseText(const std::string &movement, const TDiagramArterial &artery,
                           const IntersectionLink &x, const fs::path &file)
{
    return "Cannot transfer parameters.  The " + movement + " of the intersection "
        + Quoted(Name(x.IntersectName)) + "\r\nin the diagram "
        + Quoted(Name(artery.ArterialParms.DiagramName)) + "\r\nin the file" + Quoted(file.string())
        + "\r\nneeds a nonzero Phase Number.";
}

// The bytes from a reader's position before a read to its position after.
void AppendSpan(std::vector<std::uint8_t> &to, const std::vector<std::uint8_t> &bytes,
                std::size_t from, std::size_t end)
{
    // Copies bytes[from, end).
    to.insert(to.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
              bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

bool ReadIntersection(TByteReader &in, const std::vector<std::uint8_t> &bytes,
                      TDiagramArterial &artery, TDgmArteryBytes &stored)
{
    const std::uint8_t *record = in.take(IntersectionRecord::Size);
    if (!record)
        return false;
    // The raw-bytes entry is added before decoding, so its index matches the intersection appended
    // to the artery.
    TDgmIntersectionBytes &kept = stored.Intersections.emplace_back();
    std::memcpy(kept.Stored.data(), record, IntersectionRecord::Size);
    auto x = std::make_unique<IntersectionLink>();
    Decode(record, *x);
    const std::size_t start = in.position();
    if (!ReadMeasurements(in, x->Measurements))
        return false;
    // The measurement bytes are kept exactly as read, as the span the reader just passed over.
    AppendSpan(kept.Measurements, bytes, start, in.position());
    artery.appendIntersection(std::move(x));
    return true;
}

bool ReadArtery(TByteReader &in, const std::vector<std::uint8_t> &bytes, TNetwork &network,
                TDgmArteryBytes &stored)
{
    const std::size_t start = in.position();
    auto artery = std::make_unique<TDiagramArterial>();
    const std::uint8_t *placement = in.take(WindowPlacementRecord::Size);
    // Each take happens only if the one before succeeded, so a short file ends up with a null
    // diagram pointer.
    const std::uint8_t *diagram = placement ? in.take(DiagramParmRecord::Size) : nullptr;
    std::uint16_t annotations = 0;
    if (!diagram || !in.read(annotations))
        return false;
    artery->WindowPlacement = DecodeWindowPlacement(placement);
    artery->DiagramParms = DecodeDiagramParms(diagram);
    artery->Annotations.resize(annotations);
    for (TDiagramAnnotation &annotation : artery->Annotations)
        if (!ReadAnnotation(in, kCopyVersion, annotation))
            return false;
    const std::uint8_t *arterial = in.take(ArterialParmRecord::Size);
    std::uint16_t count = 0;
    if (!arterial || !in.read(count))
        return false;
    artery->ArterialParms = DecodeArterialParms(arterial);
    // The head stops before the 2-byte intersection count, because bytes() writes the count
    // afresh.
    AppendSpan(stored.Head, bytes, start, in.position() - sizeof count);

    // The artery joins the network before its intersections are read. A short file therefore
    // leaves it partly filled, and parse() fails.
    TDiagramArterial &added = network.appendArtery(std::move(artery));
    // The reservation is limited to what the remaining bytes could hold. A count of 65535 with
    // room for only 3 records reserves 3.
    stored.Intersections.reserve(
        std::min<std::size_t>(count, in.remaining() / IntersectionRecord::Size));
    for (int i = 0; i < count; ++i)
        if (!ReadIntersection(in, bytes, added, stored))
            return false;
    return true;
}

// The stored record with only the bytes of the fields that changed since it
// was read replaced.
std::array<std::uint8_t, IntersectionRecord::Size>
Patched(const std::array<std::uint8_t, IntersectionRecord::Size> &stored,
        const IntersectionRecord &current)
{
    IntersectionRecord read;
    // The stored record is decoded and encoded again, so that it is compared with the current
    // values in the same encoding. Bytes the encoding does not change, and fields that were not
    // edited, keep their stored values.
    Decode(stored.data(), read);
    std::array<std::uint8_t, IntersectionRecord::Size> before {}, after {};
    Encode(read, before.data());
    Encode(current, after.data());
    std::array<std::uint8_t, IntersectionRecord::Size> patched = stored;
    for (std::size_t i = 0; i < patched.size(); ++i)
        if (before[i] != after[i])
            patched[i] = after[i];
    return patched;
}

// Passes questions on and notes that one was asked.
class TAskWatch : public TPrompter
{
public:
    // write() uses this to tell whether MakeBackupCopy asked the user anything.
    explicit TAskWatch(TPrompter &inner)
        : m_inner(inner)
    { }

    TAnswer ask(TMessageKind kind, const std::string &text, unsigned buttons,
                int helpTopic) override
    {
        Asked = true;
        return m_inner.ask(kind, text, buttons, helpTopic);
    }
    int choose(const TChoice &choice) override
    {
        Asked = true;
        return m_inner.choose(choice);
    }

    bool Asked = false;

private:
    TPrompter &m_inner;
};

} // namespace

std::string NotValidDgmText(const fs::path &path)
{
    return "Cannot read file.  The file" + Quoted(path.string())
        + "\r\nis not a valid Korvara 6.0 file.";
}

std::string CopyDoneText(const TTransferCounts &counts, const fs::path &file,
                         const fs::path &backup)
{
    std::string text = "A total of " + std::to_string(counts.Parameters)
        + " parameters were successfully copied from a total of "
        + std::to_string(counts.Intersections) + " intersections in "
        + std::to_string(counts.Diagrams) + " diagrams to the file" + Quoted(file.string());
    // The backup line appears only when a backup path is given.
    if (!backup.empty())
        text += "\r\nA backup of the original is saved in the file" + Quoted(backup.string());
    return text;
}

TDgmFile::TDgmFile(fs::path fileName)
    : m_fileName(std::move(fileName))
{ }

// The checks run in order: regular file, whole read, marker and signature, parse, validate. The
// first failure reports one error and returns false.
bool TDgmFile::read(TPrompter &prompter, int driveRule)
{
    std::error_code ignored;
    if (!fs::is_regular_file(m_fileName, ignored)) {
        prompter.ask(TMessageKind::Error, FileNotFoundText(m_fileName), BtnOk);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(m_fileName, bytes, error)) {
        prompter.ask(TMessageKind::Error, CannotReadText(m_fileName, error), BtnOk);
        return false;
    }
    // A file shorter than 12 bytes (one marker byte plus the signature) is not valid.
    if (bytes.size() < 1 + kSignatureSize || bytes[0] != kVersionMarker
        || std::memcmp(bytes.data() + 1, kSignature, kSignatureSize) != 0) {
        prompter.ask(TMessageKind::Error, NotValidDgmText(m_fileName), BtnOk);
        return false;
    }
    if (!parse(bytes)) {
        prompter.ask(TMessageKind::Error,
                     CannotReadText(m_fileName, "The file ends before its last record."), BtnOk);
        return false;
    }
    // The version is set once parsing succeeds, even if validation then fails.
    m_version = kCopyVersion;
    return validate(prompter, driveRule);
}

bool TDgmFile::parse(const std::vector<std::uint8_t> &bytes)
{
    // Clearing the old state first means a second read does not add to the first.
    Network = TNetwork();
    Stored.clear();
    TByteReader in(bytes);
    in.take(1 + kSignatureSize);
    const std::uint8_t *params = in.take(NetworkParameters::Size);
    const std::uint8_t *sync = params ? in.take(GPSSynchronization::Size) : nullptr;
    if (!sync)
        return false;
    Network.Parameters = DecodeNetworkParameters(params);
    Network.GPSSync = DecodeGPSSynchronization(sync);
    // The trip logs are only passed through: the reader finds where they end.
    std::vector<std::unique_ptr<TTripLog>> logs;
    if (!ReadTripLogs(in, kCopyVersion, logs))
        return false;
    // Everything from the file's start through the trip logs is kept as the prelude and written
    // back unchanged.
    m_prelude.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(in.position()));

    // Arteries follow one another to the end of the file with no count, and each one gets its own
    // Stored entry.
    while (!in.atEnd())
        if (!ReadArtery(in, bytes, Network, Stored.emplace_back()))
            return false;
    return true;
}

// Stops at the first artery without a compass forward direction, the first intersection without a
// positive ID, or the first existing movement whose SplitPhase is zero.
bool TDgmFile::validate(TPrompter &prompter, int driveRule) const
{
    for (const auto &artery : Network.arteries()) {
        if (!IsCompassDirection(artery->ArterialParms.ForwardDirection)) {
            prompter.ask(TMessageKind::Error, NeedsDirectionText(*artery, m_fileName), BtnOk);
            return false;
        }
        for (const auto &x : artery->intersections()) {
            if (x->IDNumber <= 0) {
                prompter.ask(TMessageKind::Error, NeedsIdText(*artery, *x, m_fileName), BtnOk);
                return false;
            }
            for (int a = 0; a < ApproachCount; ++a) {
                for (int k = 0; k < MovementCount; ++k) {
                    if (!MovementExists(*artery, *x, a, k)
                        || x->Approaches[static_cast<std::size_t>(a)]
                                .Movements[static_cast<std::size_t>(k)]
                                .SplitPhase
                            != 0)
                        continue;
                    const std::string movement = MovementName(*artery, *x, a, k, driveRule, false);
                    prompter.ask(TMessageKind::Error,
                                 NeedsPhaseText(movement, *artery, *x, m_fileName), BtnOk);
                    return false;
                }
            }
        }
    }
    return true;
}

std::vector<std::uint8_t> TDgmFile::bytes() const
{
    TByteWriter out;
    // The total is the prelude plus, for each artery, its head, 2 count bytes and, for each
    // intersection, its record and measurement bytes.
    std::size_t size = m_prelude.size();
    for (const TDgmArteryBytes &artery : Stored) {
        size += artery.Head.size() + 2;
        for (const TDgmIntersectionBytes &x : artery.Intersections)
            size += IntersectionRecord::Size + x.Measurements.size();
    }
    out.reserve(size);
    out.write(m_prelude.data(), m_prelude.size());
    for (std::size_t a = 0; a < Stored.size(); ++a) {
        const TDgmArteryBytes &artery = Stored[a];
        // Records are patched from the intersection at the same index in Network, and the count
        // written is the stored one. Network's arteries and intersections must therefore stay in
        // the same number and order as when they were read.
        const auto &intersections = Network.arteries()[a]->intersections();
        out.write(artery.Head.data(), artery.Head.size());
        out.write(static_cast<std::uint16_t>(artery.Intersections.size()));
        for (std::size_t i = 0; i < artery.Intersections.size(); ++i) {
            const auto record = Patched(artery.Intersections[i].Stored, *intersections[i]);
            out.write(record.data(), record.size());
            const std::vector<std::uint8_t> &measurements = artery.Intersections[i].Measurements;
            // The measurement bytes go out as they were read; edits to Network's measurements are
            // not written.
            out.write(measurements.data(), measurements.size());
        }
    }
    return out.take();
}

TDgmWriteResult TDgmFile::write(TPrompter &prompter, const TTransferCounts &counts, fs::path target)
{
    TDgmWriteResult result;
    // An empty target overwrites the file that was read.
    if (target.empty())
        target = m_fileName;
    TAskWatch watch(prompter);
    const TBackupResult backup = MakeBackupCopy(target, watch);
    if (!backup.GoOn) {
        // A refusal was the user's answer; a failure was told to nobody yet.
        result.BackupFailed = !watch.Asked;
        return result;
    }
    result.BackupPath = backup.BackupPath;
    // The file's bytes are built only after the backup has been made.
    result.Error = WriteFileReplacing(target, bytes());
    if (!result.Error.empty()) {
        prompter.ask(TMessageKind::Error, CannotSaveText(target, result.Error), BtnOk);
        return result;
    }
    result.Written = true;
    // The message is kept in the result as well as shown to the user.
    result.Message = CopyDoneText(counts, target, result.BackupPath);
    prompter.ask(TMessageKind::Information, result.Message, BtnOk);
    return result;
}

} // namespace korva
