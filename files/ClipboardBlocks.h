#pragma once

// The blocks the private clipboard formats carry: a 32-bit little-endian
// total length (these four bytes included), then the payload. A diagram
// block holds one artery as a diagram stream of the current version, an
// intersection block the intersection's clipboard form. Blocks come from
// other programs too, so a block is taken only when its length matches its
// bytes and its payload reads whole.

#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"
#include "model/TextMeasure.h"
#include "model/UndoRecorder.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace korva {

inline constexpr std::size_t ClipboardLengthSize = 4;

// The payload with its total length in front.
std::vector<std::uint8_t> WrapClipboardBlock(const std::vector<std::uint8_t> &payload);
// The payload of a block; none when the stored length is not the block's size.
std::optional<std::vector<std::uint8_t>> UnwrapClipboardBlock(const std::uint8_t *data,
                                                              std::size_t size);
inline std::optional<std::vector<std::uint8_t>>
UnwrapClipboardBlock(const std::vector<std::uint8_t> &block)
{
    return UnwrapClipboardBlock(block.data(), block.size());
}

// One artery on its own: its link slots name only its own intersections
// while it is written (they are restored afterwards), and the document's
// trip logs stay behind.
std::vector<std::uint8_t> DiagramClipboardBlock(TNetwork &network, TDiagramArterial &artery);
std::vector<std::uint8_t> IntersectionClipboardBlock(const IntersectionLink &intersection);

// Whether a block is whole: the length matches and the payload reads to
// its end (a diagram stream of the current version with at least one
// artery; an intersection record with exactly its measurements).
bool IsWholeDiagramBlock(const std::vector<std::uint8_t> &block, const TPreferences &prefs);
bool IsWholeIntersectionBlock(const std::vector<std::uint8_t> &block);

// Adds the block's arteries to the network as a merge does (asking about
// another cycle length and recording the new arteries). The number of the
// first artery added; none, with the network unchanged, for a block that is
// not whole.
std::optional<int> PasteDiagramBlock(const std::vector<std::uint8_t> &block, TNetwork &network,
                                     TPrompter &prompter, const TPreferences &prefs,
                                     TUndoRecorder *recorder);

// Inserts the block's intersection after the given one (first when none).
// Null, with the network unchanged, for a block that is not whole or when
// no artery is given (after the warning).
IntersectionLink *
PasteIntersectionBlock(const std::vector<std::uint8_t> &block, TNetwork &network,
                       TDiagramArterial *artery, const IntersectionLink *after,
                       const TPreferences &prefs, TPrompter &prompter, TUndoRecorder *recorder,
                       const TTextWidthInches &textWidth = ApproximateTextWidthInches);

} // namespace korva
