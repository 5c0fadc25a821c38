/*
 * Reads and writes the diagram stream of versions 11 to 13: a 12-byte header, the network
 * parameters record, from version 12 the GPS synchronisation record and the trip-log block, then
 * one section per artery until the stream ends. Records that grew after version 11 are stored
 * shorter there; TRecordReader pads them to full size on reading and WriteRecord cuts the full
 * encoding on writing, both sized by SizesOf. Fields a version did not know are zeroed after
 * decoding or mapped to older values before encoding. Reading appends arteries behind those
 * already present and applies the band, scale, direction and cycle fix-ups only after a complete
 * stream.
 */
#include "DiagramStream.h"

#include "files/EmbeddedBlocks.h"
#include "model/ArteryDirection.h"
#include "model/Defaults.h"
#include "model/Scales.h"
#include "timing/CycleChange.h"
#include "timing/Offsets.h"

#include <algorithm>
#include <cstdio>

namespace korva {

namespace {

// One marker byte of value 1 followed by the 11 signature bytes WriteDiagramStream writes; reading
// skips them unchecked.
constexpr std::size_t kHeaderSize = 12; // version marker and signature
constexpr std::size_t kNetworkParametersSizeV11 = 12;

// Record sizes of a stream version.
struct TRecordSizes
{
    std::size_t network, diagram, arterial, intersection;
};

// Versions 12 and 13 share the full record sizes; only version 11 and below use the shorter ones.
TRecordSizes SizesOf(int version)
{
    if (version <= 11)
        return {kNetworkParametersSizeV11, DiagramParmRecord::SizeV11, ArterialParmRecord::SizeV11,
                IntersectionRecord::SizeV11};
    return {NetworkParameters::Size, DiagramParmRecord::Size, ArterialParmRecord::Size,
            IntersectionRecord::Size};
}

// The next stored record of n bytes as a record of full size: shorter
// records of older versions are padded with zeros.
class TRecordReader
{
public:
    explicit TRecordReader(TByteReader &in)
        : m_in(in)
    { }

    // A record stored at full size is returned in place; a shorter one is copied into the reused
    // scratch buffer, so each caller decodes the result before asking for the next record. Null
    // when the stream ends first.
    const std::uint8_t *next(std::size_t fullSize, std::size_t n)
    {
        if (n == fullSize)
            return m_in.take(n);
        return m_in.readInto(m_scratch, fullSize, n) ? m_scratch.data() : nullptr;
    }

private:
    TByteReader &m_in;
    std::vector<std::uint8_t> m_scratch;
};

// A network with no arteries, or with one artery that has no intersections, counts as blank: a
// merge into it takes the stored parameters as an open would.
bool IsBlank(const TNetwork &network)
{
    const int count = ArteryCount(network);
    return count == 0 || (count == 1 && IntersectionCount(*ArteryByNumber(network, 1)) == 0);
}

// The cycle is rounded to whole seconds, e.g. 90.4 gives "90 sec" followed by whose.
std::string CycleOption(float cycle, const char *whose)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f sec", static_cast<double>(cycle));
    return std::string(text) + whose;
}

// Asks which cycle length a merge keeps; true when the merged one is chosen.
bool AskMergedCycle(TPrompter &prompter, float existing, float merged)
{
    TChoice choice;
    choice.Title = "Select cycle length";
    choice.Text = "The cycle length of the diagram(s) being pasted or merged is not the same as "
                  "the current cycle length. Which cycle length would you like to use?";
    choice.GroupCaption = "Use Cycle Length of";
    choice.Options = {CycleOption(existing, " (existing diagram)"),
                      CycleOption(merged, " (merged or pasted diagram)")};
    choice.DefaultIndex = 0;
    // Option 1 is the merged cycle; any other answer keeps the existing one, which is also the
    // default.
    return prompter.choose(choice) == 1;
}

// Reads the 16-bit intersection count, then each record padded to full size, followed from version
// 12 by its position measurements. On failure the intersections appended so far stay on the
// artery, and the caller drops the whole artery.
bool ReadIntersections(TByteReader &in, TRecordReader &records, int version,
                       const TRecordSizes &sizes, TDiagramArterial &artery)
{
    std::uint16_t count = 0;
    if (!in.read(count))
        return false;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t *stored = records.next(IntersectionRecord::Size, sizes.intersection);
        if (!stored)
            return false;
        auto intersection = std::make_unique<IntersectionLink>();
        Decode(stored, *intersection);
        // The forward direction is not taken from versions 12 and older; it starts at zero.
        if (version <= 12)
            intersection->ForwardDirection = 0;
        IntersectionLink &added = artery.appendIntersection(std::move(intersection));
        // Measurements follow their own record, so they are read into the intersection once it is
        // appended.
        if (version >= 12 && !ReadMeasurements(in, added.Measurements))
            return false;
    }
    return true;
}

// Reads one artery section into a new artery. An artery whose records were
// not all read is dropped; intersections read before a failure stay.
bool ReadArterySection(TByteReader &in, TRecordReader &records, int version,
                       const TRecordSizes &sizes, TNetwork &network, const TPreferences &prefs)
{
    // dropArtery removes the last artery, the one just created here, and returns false so each
    // failure below can return it directly.
    TDiagramArterial &artery = NewArtery(network, prefs);
    auto dropArtery = [&network] {
        network.takeArtery(network.arteries().size() - 1);
        return false;
    };

    // The section order is placement, diagram record, annotations from version 12, arterial
    // record, intersections; WriteArterySection writes the same order. The placement record has
    // one size in all versions.
    const std::uint8_t *placement = in.take(WindowPlacementRecord::Size);
    if (!placement)
        return dropArtery();
    artery.WindowPlacement = DecodeWindowPlacement(placement);

    const std::uint8_t *diagram = records.next(DiagramParmRecord::Size, sizes.diagram);
    if (!diagram)
        return dropArtery();
    artery.DiagramParms = DecodeDiagramParms(diagram);
    if (version <= 12)
        artery.DiagramParms.BothRingsAllCycles = false;

    if (version >= 12) {
        std::uint16_t count = 0;
        if (!in.read(count))
            return dropArtery();
        // The annotations are sized first and then filled in order; one that fails part way leaves
        // the rest default, but the artery is dropped anyway.
        artery.Annotations.resize(count);
        for (TDiagramAnnotation &annotation : artery.Annotations)
            if (!ReadAnnotation(in, version, annotation))
                return dropArtery();
    }

    const std::uint8_t *arterial = records.next(ArterialParmRecord::Size, sizes.arterial);
    if (!arterial)
        return dropArtery();
    artery.ArterialParms = DecodeArterialParms(arterial);
    if (version <= 12) {
        artery.ArterialParms.OptimizeReference = 0;
        artery.ArterialParms.ShowClipBand = {};
    }

    return ReadIntersections(in, records, version, sizes, artery);
}

// Link slots of the arteries read store numbers relative to the stream;
// shift them behind the arteries that were there before.
void RenumberReadLinks(TNetwork &network, int firstArtery)
{
    // Stored link numbers count from 1 within the stream. With two arteries already present
    // firstArtery is 3 and the shift 2, so a link to stored artery 1 becomes artery 3.
    const auto shift = static_cast<std::uint16_t>(firstArtery - 1);
    for (int n = firstArtery; n <= ArteryCount(network); ++n)
        for (const auto &intersection : ArteryByNumber(network, n)->intersections())
            for (LinkRef &link : intersection->Links)
                link.Artery = static_cast<std::uint16_t>(link.Artery + shift);
}

// The outer through bands of a read artery start at its ends.
void StartOuterBands(TDiagramArterial &artery)
{
    // An artery without intersections has no bands to start.
    if (artery.intersections().empty())
        return;
    // Band [0][0] of the first intersection and band [1][0] of the last become BAStart unless they
    // are BAStop.
    std::uint8_t &first = artery.intersections().front()->Bands[0][0].BandAction;
    if (first != BAStop)
        first = BAStart;
    std::uint8_t &last = artery.intersections().back()->Bands[1][0].BandAction;
    if (last != BAStop)
        last = BAStart;
}

// Brings the arteries of the cycle length not chosen to the one chosen.
void RescaleMergedCycle(TNetwork &network, const TStreamReadResult &result, int before,
                        TPrompter &prompter, TUndoRecorder *recorder)
{
    // With a stored cycle of 90 and a network cycle of 60 the ratio is 1.5: choosing the merged
    // cycle passes the existing arteries 1..before with factor 1/1.5, keeping the existing one
    // passes the read arteries before+1..last with factor 1.5.
    const int first = result.MergedCycleChosen ? 1 : before + 1;
    const int last = result.MergedCycleChosen ? before : ArteryCount(network);
    const double factor = result.MergedCycleChosen ? 1.0 / result.CycleRatio : result.CycleRatio;
    // The range is empty when the existing cycle is kept and no artery was read.
    if (first > last)
        return;
    RemapAdjustedCycles(network, first, last, factor);
    RescaleForCycle(network, first, last, factor, prompter, recorder);
}

// A merge or a pasted diagram carries every log of its document: those held
// already are not added twice.
void AppendNewTripLogs(TTripLogCollection &held, std::vector<std::unique_ptr<TTripLog>> &logs,
                       TReadMode mode)
{
    // Only logs held before this call are compared, so two equal logs in the same stream are both
    // kept; on open nothing is compared and every log is appended.
    const std::size_t before = held.size();
    for (auto &log : logs) {
        bool known = false;
        for (std::size_t i = 0; mode == TReadMode::Merge && i < before && !known; ++i)
            known = held.at(i).SameStored(*log);
        if (!known)
            held.append(std::move(log));
    }
}

} // namespace

// A failure in the header, the network record or the trip-log block returns with Complete false
// before the network is touched; from there on the network is changed step by step.
TStreamReadResult ReadDiagramStream(TByteReader &in, int version, TReadMode mode, TNetwork &network,
                                    TPrompter &prompter, const TPreferences &prefs,
                                    TUndoRecorder *recorder)
{
    TStreamReadResult result;
    const TRecordSizes sizes = SizesOf(version);
    TRecordReader records(in);

    if (!in.take(kHeaderSize))
        return result;
    const std::uint8_t *stored = records.next(NetworkParameters::Size, sizes.network);
    if (!stored)
        return result;
    NetworkParameters params = DecodeNetworkParameters(stored);
    if (version <= 12) {
        // The network view's placement came with version 13.
        params.Zoom = 0;
        params.WindowState = 0;
        params.Rect = {};
    }

    GPSSynchronization gps;
    std::vector<std::unique_ptr<TTripLog>> logs;
    if (version >= 12) {
        const std::uint8_t *sync = in.take(GPSSynchronization::Size);
        if (!sync)
            return result;
        gps = DecodeGPSSynchronization(sync);
        // SatFlowBase is not taken from version 12 streams.
        if (version == 12)
            gps.SatFlowBase = 0;
        if (!ReadTripLogs(in, version, logs))
            return result;
    }
    // Open replaces the logs; a merge adds only those not held yet.
    if (mode == TReadMode::Open)
        network.TripLogs.clear();
    AppendNewTripLogs(network.TripLogs, logs, mode);

    // Opening, or merging into a blank network, takes the stored parameters and GPS
    // synchronisation whole; otherwise the network keeps its own and only a differing cycle length
    // is settled.
    if (mode == TReadMode::Open || IsBlank(network)) {
        network.Parameters = params;
        network.GPSSync = gps;
    } else if (params.CycleLength != network.Parameters.CycleLength) {
        // Stored cycle over network cycle, e.g. 90 over 60 gives 1.5; it is applied to the
        // arteries only after they are read.
        result.CycleRatio =
            static_cast<double>(params.CycleLength) / network.Parameters.CycleLength;
        result.MergedCycleChosen =
            AskMergedCycle(prompter, network.Parameters.CycleLength, params.CycleLength);
        if (result.MergedCycleChosen) {
            // The undo record is taken before the cycle length changes.
            TUndoTarget target;
            target.WithTiming = true;
            RecordUndo(recorder, TUndoKind::NetworkOperation, std::move(target));
            network.Parameters.CycleLength = params.CycleLength;
        }
    }

    const int before = ArteryCount(network);
    bool complete = true;
    // Sections are read until the stream ends or one is cut short; the cut section leaves no
    // artery behind.
    while (complete && !in.atEnd())
        complete = ReadArterySection(in, records, version, sizes, network, prefs);

    // Each added artery gets its own undo record, including those read before a cut.
    if (mode == TReadMode::Merge)
        for (int n = before + 1; n <= ArteryCount(network); ++n)
            RecordUndo(recorder, TUndoKind::AddDiagram,
                       UndoTargetOf(network, *ArteryByNumber(network, n)));
    // ArteriesRead counts the arteries kept, so a dropped cut section is not included; FirstArtery
    // is 0 when none was kept.
    result.ArteriesRead = ArteryCount(network) - before;
    result.FirstArtery = result.ArteriesRead > 0 ? before + 1 : 0;
    result.Complete = complete;
    // Even a cut stream gets its link numbers shifted: left as stored they
    // would name the arteries that were there before.
    if (result.FirstArtery > 0)
        RenumberReadLinks(network, result.FirstArtery);
    // LinksStale is set after every read, complete or not.
    network.LinksStale = true;
    // A cut stream is not what the file on disk holds, so it counts as changed.
    network.Modified = mode == TReadMode::Merge || !complete;
    // A cut stream returns without the band, scale, direction and cycle fix-ups below.
    if (!complete)
        return result;

    // Only the arteries just read get their outer bands started; those already there keep theirs.
    for (int n = before + 1; n <= ArteryCount(network); ++n)
        StartOuterBands(*ArteryByNumber(network, n));
    SynchroniseScales(network, prefs);
    SetArteryDirectionsFromIntersections(network);
    // CycleRatio stays 1.0 unless a merge met a different cycle length.
    if (result.CycleRatio != 1.0)
        RescaleMergedCycle(network, result, before, prompter, recorder);
    return result;
}

namespace {

// Encodes a record at full size and writes the first n bytes of it.
template<typename Record>
void WriteRecord(TByteWriter &out, const Record &record, std::size_t fullSize, std::size_t n)
{
    // At full size the record is encoded straight into the output.
    if (n == fullSize) {
        Encode(record, out.append(fullSize));
        return;
    }
    // A shorter record keeps the leading n bytes of a zero-filled full encoding, e.g. the first 12
    // bytes of the network parameters for version 11.
    std::vector<std::uint8_t> full(fullSize, 0);
    Encode(record, full.data());
    out.write(full.data(), n);
}

void WriteIntersection(TByteWriter &out, const IntersectionLink &intersection, int version,
                       const TRecordSizes &sizes, float cycle)
{
    // From version 12 the record is written as held, followed by its measurements; version 11 gets
    // no measurements.
    if (version >= 12) {
        WriteRecord(out, static_cast<const IntersectionRecord &>(intersection),
                    IntersectionRecord::Size, sizes.intersection);
        WriteMeasurements(out, intersection.Measurements);
        return;
    }
    // Version 11 knew no split phasing and no offsets on the side street: such
    // an offset is written as the same timing seen from the start of the
    // arterial phase.
    IntersectionRecord older = intersection;
    // Only an offset taken on the side street is converted: its anchor under the stored settings
    // is added, the anchor under the arterial-phase reference is subtracted, and the sum is passed
    // through NormalisePercent.
    if (older.OffsetForSideStreet) {
        const float anchor = RingAnchor(intersection, cycle, 0, true);
        older.OffsetForSideStreet = false;
        older.OffsetReference = OrStartArterialPhase;
        older.Offset = NormalisePercent(older.Offset + anchor - RingAnchor(older, cycle, 0, true));
    }
    // Split leading and lagging left phases are written as their plain lead and lag forms.
    for (ApproachRecord &approach : older.Approaches) {
        if (approach.LeftPhaseSeq == LpSplitLead)
            approach.LeftPhaseSeq = LpLead;
        else if (approach.LeftPhaseSeq == LpSplitLag)
            approach.LeftPhaseSeq = LpLag;
    }
    WriteRecord(out, older, IntersectionRecord::Size, sizes.intersection);
}

void WriteArterySection(TByteWriter &out, const TNetwork &network, const TDiagramArterial &artery,
                        int version, const TRecordSizes &sizes)
{
    WindowPlacementRecord placement = artery.WindowPlacement;
    // Negative window positions are written as 0.
    placement.Left = std::max(placement.Left, 0);
    placement.Top = std::max(placement.Top, 0);
    Encode(placement, out.append(WindowPlacementRecord::Size));

    DiagramParmRecord diagram = artery.DiagramParms;
    if (version <= 12) {
        // Time-Location diagrams and scales of more than four cycles came with version 13.
        if (diagram.DiagramType == DtTimeLocation)
            diagram.DiagramType = DtTimeSpace;
        // AutoVScale above 3 is written as 3.
        diagram.AutoVScale = std::min<std::uint8_t>(diagram.AutoVScale, 3);
    }
    WriteRecord(out, diagram, DiagramParmRecord::Size, sizes.diagram);

    if (version >= 12) {
        // The annotation and intersection counts are written as 16-bit values, the width the
        // reader reads them in.
        out.write(static_cast<std::uint16_t>(artery.Annotations.size()));
        for (const TDiagramAnnotation &annotation : artery.Annotations)
            WriteAnnotation(out, annotation);
    }

    WriteRecord(out, artery.ArterialParms, ArterialParmRecord::Size, sizes.arterial);

    out.write(static_cast<std::uint16_t>(artery.intersections().size()));
    // Each intersection gets its effective cycle, which the version 11 offset conversion uses.
    for (const auto &intersection : artery.intersections())
        WriteIntersection(out, *intersection, version, sizes,
                          EffectiveCycle(network, *intersection));
}

// Only sizes the reservation: a base of 256, per log its header, the 4-byte reading count and its
// readings, per artery 400 bytes plus a record and 2 bytes per intersection. A wrong estimate
// costs only reallocations.
std::size_t EstimatedSize(const TNetwork &network)
{
    std::size_t size = 256;
    for (std::size_t i = 0; i < network.TripLogs.size(); ++i)
        size +=
            TTripLogHeader::Size + 4 + network.TripLogs.at(i).Points.size() * TTripLogPoint::Size;
    for (const auto &artery : network.arteries())
        size += 400 + artery->intersections().size() * (IntersectionRecord::Size + 2);
    return size;
}

} // namespace

void WriteDiagramStream(TByteWriter &out, const TNetwork &network, int version,
                        const TDiagramArterial *onlyArtery)
{
    const TRecordSizes sizes = SizesOf(version);
    // Reserves on top of whatever the writer already holds.
    out.reserve(out.bytes().size() + EstimatedSize(network));

    out.write(std::uint8_t {1});
    char signature[16];
    // After the marker: a byte of value 10, "KORVAgm", '0' and the version in two digits, 11
    // bytes, 12 with the marker; version 13 puts "013" at offsets 9..11, which DetectFileKind
    // reads back as 13.
    std::snprintf(signature, sizeof signature, "%cKORVAgm0%02d", 10, version % 100);
    out.write(signature, 11);

    NetworkParameters params = network.Parameters;
    // Versions 12 and older stored no view placement, so zoom, window state and rectangle are
    // written as zero.
    if (version <= 12) {
        params.Zoom = 0;
        params.WindowState = 0;
        params.Rect = {};
    }
    WriteRecord(out, params, NetworkParameters::Size, sizes.network);

    if (version >= 12) {
        Encode(network.GPSSync, out.append(GPSSynchronization::Size));
        WriteTripLogs(out, network.TripLogs);
    }

    // A single artery is written with the full network parameters and trip logs; its link slots
    // are not renumbered.
    if (onlyArtery) {
        WriteArterySection(out, network, *onlyArtery, version, sizes);
        return;
    }
    for (const auto &artery : network.arteries())
        WriteArterySection(out, network, *artery, version, sizes);
}

void WriteArterySection(TByteWriter &out, const TNetwork &network, const TDiagramArterial &artery,
                        int version)
{
    // The public form computes the record sizes from the version itself.
    WriteArterySection(out, network, artery, version, SizesOf(version));
}

bool ReadArterySection(TByteReader &in, int version, TNetwork &network, const TPreferences &prefs)
{
    TRecordReader records(in);
    // A fresh record reader, and none of the renumbering or fix-ups that ReadDiagramStream
    // applies.
    return ReadArterySection(in, records, version, SizesOf(version), network, prefs);
}

} // namespace korva
