/*
 * Frames clipboard payloads with a length prefix, and decides whether a block from the clipboard
 * can be pasted. A diagram block is first read in full into a throwaway network, and only then
 * merged into the document with a second read. An intersection block is checked by size arithmetic
 * alone, then handed to PasteIntersection. Copying an artery temporarily takes away the document's
 * trip logs and rewires the artery's links, restoring both after the write.
 */
#include "ClipboardBlocks.h"

#include "files/DiagramStream.h"
#include "files/FileKind.h"
#include "model/ArteryLists.h"
#include "model/LinkSlots.h"
#include "model/PositionMeasurement.h"
#include "timing/Bands.h"

#include <cstring>
#include <utility>

namespace korva {

namespace {

// Answers every question with its default: a trial read asks nothing of
// the user.
class TSilentPrompter : public TPrompter
{
public:
    TAnswer ask(TMessageKind, const std::string &, unsigned buttons, int) override
    {
        // If a Yes button is offered, the answer is Yes; otherwise it is Ok. So a trial read
        // follows the same path an agreeing user would.
        return (buttons & BtnYes) ? TAnswer::Yes : TAnswer::Ok;
    }
    int choose(const TChoice &choice) override { return choice.DefaultIndex; }
};

bool IsCurrentDiagramStream(const std::vector<std::uint8_t> &payload)
{
    const TDetectedKind kind = DetectFileKind(payload);
    // Only streams of the current version are accepted, so diagram payloads of any other version
    // are refused.
    return kind.Kind == TFileKind::Diagram && kind.Version == CurrentDiagramVersion;
}

} // namespace

std::vector<std::uint8_t> WrapClipboardBlock(const std::vector<std::uint8_t> &payload)
{
    std::vector<std::uint8_t> block(ClipboardLengthSize + payload.size());
    // The stored total includes the four length bytes and is written least significant byte first.
    // A 100-byte payload stores 104 as 68 00 00 00.
    const auto total = static_cast<std::uint32_t>(block.size());
    for (std::size_t i = 0; i < ClipboardLengthSize; ++i)
        block[i] = static_cast<std::uint8_t>(total >> (8 * i));
    if (!payload.empty())
        std::memcpy(block.data() + ClipboardLengthSize, payload.data(), payload.size());
    return block;
}

std::optional<std::vector<std::uint8_t>> UnwrapClipboardBlock(const std::uint8_t *data,
                                                              std::size_t size)
{
    if (size < ClipboardLengthSize)
        return std::nullopt;
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < ClipboardLengthSize; ++i)
        total |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    // The length must match exactly, so truncated or padded blocks are both refused.
    if (total != size)
        return std::nullopt;
    return std::vector<std::uint8_t>(data + ClipboardLengthSize, data + size);
}

std::vector<std::uint8_t> DiagramClipboardBlock(TNetwork &network, TDiagramArterial &artery)
{
    // The trip logs are the document's, not the artery's: pasted back into
    // the same document they would come twice (and stay when the paste is
    // taken back). They are set aside while the artery is written.
    struct TLogsAside
    {
        TNetwork &Network;
        // std::exchange moves the logs out and leaves the network with none while the artery is
        // written. The destructor puts them back on every exit from the function.
        TTripLogCollection Logs = std::exchange(Network.TripLogs, {});
        ~TLogsAside() { Network.TripLogs = std::move(Logs); }
    } aside {network};
    // The links must be prepared before writing and restored after. Otherwise, the artery in the
    // document would keep the stand-alone links.
    const TSavedLinks saved = PrepareStandAloneArtery(network, artery);
    TByteWriter out;
    WriteDiagramStream(out, network, CurrentDiagramVersion, &artery);
    RestoreLinks(artery, saved);
    return WrapClipboardBlock(out.bytes());
}

std::vector<std::uint8_t> IntersectionClipboardBlock(const IntersectionLink &intersection)
{
    return WrapClipboardBlock(CopyIntersection(intersection));
}

bool IsWholeDiagramBlock(const std::vector<std::uint8_t> &block, const TPreferences &prefs)
{
    const auto payload = UnwrapClipboardBlock(block);
    if (!payload || !IsCurrentDiagramStream(*payload))
        return false;
    // Read aside, so that a damaged block never reaches the document.
    TNetwork trial;
    TSilentPrompter silent;
    TByteReader in(*payload);
    const TStreamReadResult read =
        ReadDiagramStream(in, CurrentDiagramVersion, TReadMode::Open, trial, silent, prefs);
    // A complete read with bytes left over, or with no artery in it, does not count as whole.
    return read.Complete && in.atEnd() && read.ArteriesRead > 0;
}

bool IsWholeIntersectionBlock(const std::vector<std::uint8_t> &block)
{
    const auto payload = UnwrapClipboardBlock(block);
    // The payload is one intersection record, a 4-byte measurement count, and then exactly that
    // many measurement records. A count of 2 needs a payload of exactly Size + 4 + 2 × the
    // measurement size.
    constexpr std::size_t head = IntersectionRecord::Size + 4;
    if (!payload || payload->size() < head)
        return false;
    std::int32_t count = 0;
    // The count is copied in the machine's own byte order.
    std::memcpy(&count, payload->data() + IntersectionRecord::Size, 4);
    const std::size_t rest = payload->size() - head;
    return count >= 0 && rest % TGPSPositionMeasurement::Size == 0
        && rest / TGPSPositionMeasurement::Size == static_cast<std::size_t>(count);
}

std::optional<int> PasteDiagramBlock(const std::vector<std::uint8_t> &block, TNetwork &network,
                                     TPrompter &prompter, const TPreferences &prefs,
                                     TUndoRecorder *recorder)
{
    if (!IsWholeDiagramBlock(block, prefs))
        return std::nullopt;
    // The block was already checked as whole, so unwrapping it cannot fail here.
    const std::vector<std::uint8_t> payload = *UnwrapClipboardBlock(block);
    TByteReader in(payload);
    const TStreamReadResult read = ReadDiagramStream(in, CurrentDiagramVersion, TReadMode::Merge,
                                                     network, prompter, prefs, recorder);
    // Bands are recomputed after every merge read, including one that added no artery. That case
    // is reported as none.
    ComputeAllBands(network, prefs.Layout);
    if (read.FirstArtery == 0)
        return std::nullopt;
    return read.FirstArtery;
}

IntersectionLink *PasteIntersectionBlock(const std::vector<std::uint8_t> &block, TNetwork &network,
                                         TDiagramArterial *artery, const IntersectionLink *after,
                                         const TPreferences &prefs, TPrompter &prompter,
                                         TUndoRecorder *recorder, const TTextWidthInches &textWidth)
{
    if (!IsWholeIntersectionBlock(block))
        return nullptr;
    IntersectionLink *pasted = PasteIntersection(
        network, artery, after, *UnwrapClipboardBlock(block), prefs, prompter, textWidth, recorder);
    // The network is marked modified, and its bands recomputed, only when an intersection was
    // actually inserted.
    if (pasted) {
        network.Modified = true;
        ComputeAllBands(network, prefs.Layout);
    }
    return pasted;
}

} // namespace korva
