/*
 * Shared helpers for diagram stream tests. Written serialises a network into bytes at a given
 * format version. ReadInto parses such bytes back into a network with default preferences.
 * ExpectSameDocument compares two networks record by record. A round trip runs Written, then
 * ReadInto into a fresh network, then ExpectSameDocument.
 */
#pragma once

#include "files/DiagramStream.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace korva::test {

inline std::vector<std::uint8_t> Written(const TNetwork &network, int version,
                                         const TDiagramArterial *only = nullptr)
{
    TByteWriter out;
    WriteDiagramStream(out, network, version, only);
    // take hands the bytes gathered by the writer back to the caller.
    return out.take();
}

inline TStreamReadResult ReadInto(const std::vector<std::uint8_t> &bytes, int version,
                                  TReadMode mode, TNetwork &network, TPrompter &prompter)
{
    TByteReader in(bytes);
    // The version is passed in and not read from the bytes, so the caller must keep it in step
    // with the version the bytes were written with.
    return ReadDiagramStream(in, version, mode, network, prompter, TPreferences {});
}

// Compares every stored record of two documents.
inline void ExpectSameDocument(const TNetwork &expected, const TNetwork &actual)
{
    EXPECT_EQ(expected.Parameters, actual.Parameters);
    EXPECT_EQ(expected.GPSSync, actual.GPSSync);
    // Asserting on the counts ends the test before the indexed loop could run past the end of the
    // shorter list.
    ASSERT_EQ(expected.TripLogs.size(), actual.TripLogs.size());
    for (std::size_t i = 0; i < expected.TripLogs.size(); ++i) {
        EXPECT_EQ(expected.TripLogs.at(i).Header, actual.TripLogs.at(i).Header) << "log " << i;
        EXPECT_EQ(expected.TripLogs.at(i).Points, actual.TripLogs.at(i).Points) << "log " << i;
    }
    ASSERT_EQ(ArteryCount(expected), ArteryCount(actual));
    // Arteries and intersections are numbered from 1, so both loops run from 1 to the count
    // inclusive.
    for (int n = 1; n <= ArteryCount(expected); ++n) {
        const TDiagramArterial &e = *ArteryByNumber(expected, n);
        const TDiagramArterial &a = *ArteryByNumber(actual, n);
        EXPECT_EQ(e.WindowPlacement, a.WindowPlacement) << "artery " << n;
        EXPECT_EQ(e.DiagramParms, a.DiagramParms) << "artery " << n;
        EXPECT_EQ(e.Annotations, a.Annotations) << "artery " << n;
        EXPECT_EQ(e.ArterialParms, a.ArterialParms) << "artery " << n;
        ASSERT_EQ(IntersectionCount(e), IntersectionCount(a)) << "artery " << n;
        for (int i = 1; i <= IntersectionCount(e); ++i) {
            const IntersectionLink &ex = *IntersectionByNumber(e, i);
            const IntersectionLink &ax = *IntersectionByNumber(a, i);
            // The cast compares only the IntersectionRecord part of each link. Measurements is not
            // part of that record, so it is compared on its own next.
            EXPECT_EQ(static_cast<const IntersectionRecord &>(ex),
                      static_cast<const IntersectionRecord &>(ax))
                << "artery " << n << " intersection " << i;
            EXPECT_EQ(ex.Measurements, ax.Measurements) << "artery " << n << " intersection " << i;
        }
    }
}

} // namespace korva::test
