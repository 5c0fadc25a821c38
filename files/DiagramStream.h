#pragma once

// The diagram file stream (versions 11 to 13): the network records, the
// trip-log block and one section per artery.

#include "files/ByteStream.h"
#include "model/Network.h"
#include "model/Preferences.h"
#include "model/Prompter.h"
#include "model/UndoRecorder.h"

namespace korva {

enum class TReadMode { Open, Merge };

struct TStreamReadResult
{
    bool Complete = false; // the stream was read to its end
    int FirstArtery = 0; // 1-based number of the first artery read (0: none)
    int ArteriesRead = 0;
    // Merge with another cycle length: stored cycle / network cycle, and
    // whether the merged diagrams' cycle was chosen.
    double CycleRatio = 1.0;
    bool MergedCycleChosen = false;
};

// Appends the stream's arteries to the network. The stream starts with the
// version marker and signature, which are not checked again. With a
// recorder, a merge records the arteries it adds and a change of the
// network's cycle length.
TStreamReadResult ReadDiagramStream(TByteReader &in, int version, TReadMode mode, TNetwork &network,
                                    TPrompter &prompter, const TPreferences &prefs,
                                    TUndoRecorder *recorder = nullptr);

// Writes the whole network, or only one of its arteries, in a version 11..13.
void WriteDiagramStream(TByteWriter &out, const TNetwork &network, int version,
                        const TDiagramArterial *onlyArtery = nullptr);

// One artery section alone: placement, diagram records, annotations and
// intersections, with the link slots as they stand.
void WriteArterySection(TByteWriter &out, const TNetwork &network, const TDiagramArterial &artery,
                        int version);
// Reads one artery section into a new last artery, exactly as stored (no
// renumbering, no band or scale fix-ups). False, with no artery added, when
// the section is cut short.
bool ReadArterySection(TByteReader &in, int version, TNetwork &network, const TPreferences &prefs);

} // namespace korva
