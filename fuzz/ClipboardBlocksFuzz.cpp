// The clipboard blocks on damaged bytes: a block is pasted into a small
// document as a diagram, as an intersection and as a template; a refused
// block leaves the document as it was, and what was pasted copies back to a
// whole block.

#include "FuzzPrompter.h"
#include "files/ClipboardBlocks.h"
#include "files/DiagramStream.h"
#include "files/FileKind.h"
#include "files/Template.h"
#include "support/SampleNetwork.h"

#include <cstdio>
#include <cstdlib>

using namespace korva;

namespace {

// Reports the broken property on stderr and aborts, which the fuzzer records as a crash for this
// input.
[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "korva_fuzz_clipboard_blocks: %s\n", what);
    std::abort();
}

// Saves the whole document at the current version; comparing two such byte vectors detects any
// change a refused paste made.
std::vector<std::uint8_t> Written(const TNetwork &network)
{
    TByteWriter out;
    WriteDiagramStream(out, network, CurrentDiagramVersion);
    return out.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<std::uint8_t> block(data, data + size);
    const TPreferences prefs;
    fuzz::TFuzzPrompter prompter;

    TNetwork network;
    test::FillSampleNetwork(network);
    // This snapshot is taken before pasting; after a refused paste the document must still save to
    // these bytes.
    const std::vector<std::uint8_t> before = Written(network);

    // A successful paste yields the artery's number, which ArteryByNumber resolves so that the
    // artery can be copied back out as a block.
    const std::optional<int> first = PasteDiagramBlock(block, network, prompter, prefs, nullptr);
    if (!first && Written(network) != before)
        Fail("a refused diagram block changed the document");
    if (first
        && !IsWholeDiagramBlock(DiagramClipboardBlock(network, *ArteryByNumber(network, *first)),
                                prefs))
        Fail("a pasted diagram does not copy back to a whole block");

    // A fresh sample document, so the intersection paste does not see what the diagram paste
    // added.
    TNetwork target;
    test::FillSampleNetwork(target);
    const std::vector<std::uint8_t> untouched = Written(target);
    TDiagramArterial &artery = *target.arteries().front();
    // The block is pasted into the first artery at its first intersection; null means the paste
    // was refused.
    IntersectionLink *pasted = PasteIntersectionBlock(
        block, target, &artery, artery.intersections().front().get(), prefs, prompter, nullptr);
    if (!pasted && Written(target) != untouched)
        Fail("a refused intersection block changed the document");
    if (pasted && !IsWholeIntersectionBlock(IntersectionClipboardBlock(*pasted)))
        Fail("a pasted intersection does not copy back to a whole block");

    const auto payload = UnwrapClipboardBlock(block);
    // A template is read only from a block that unwraps; a block that does not unwrap skips this
    // check.
    const std::optional<TDiagramTemplate> form =
        payload ? ReadTemplate(*payload, prompter) : std::nullopt;
    if (form) {
        TDiagramArterial &first = *target.arteries().front();
        // Applied to target, which may already hold the pasted intersection; afterwards the
        // artery's DiagramParms must write to a template that reads again.
        ApplyTemplate(target, &first, *form, prefs);
        if (!ReadTemplate(WriteTemplate(first.DiagramParms), prompter))
            Fail("a pasted template does not copy back to a whole template");
    }
    return 0;
}
