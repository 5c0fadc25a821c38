/*
 * Fuzzes the UTDF readers by making a few random edits to small valid inputs of four kinds. Each
 * mutated input goes through one reader, then through the plan helpers, and then the lanes table
 * is written and read back. The generator has a fixed seed, so every run sees the same inputs.
 * Only EColumnInvalid is caught, so any other exception fails the test.
 */
#include "files/UtdfCombined.h"
#include "files/UtdfPlans.h"
#include "files/UtdfTables.h"

#include <gtest/gtest.h>
#include <random>

namespace korva {
namespace {

// Each sample is a valid input for one reader, so the edits produce text that is mostly well
// formed and reaches deep into the parsers. The samples cover CSV timing, fixed-width lanes, CSV
// volume and the combined sectioned form.
const char *const TimingCsv = "Timing Plans\r\nPlanID,IntID,S1,S2,CL,Off,LD,Ref,Clr\r\n"
                              "AM,1,20,30.5,80,12.5,15,-26\r\nPM,2,40,40,80,0,,+2,1\r\n";
const char *const LanesDat = "Lane Group Data\r\n"
                             "RecordName        IntID  NBT  NBL  SBT\r\n"
                             "Lanes                 1    2    1    2\r\n"
                             "Width                 1  3.6   12   12\r\n"
                             "SatFlow               1*1800 1700     \r\n";
const char *const VolumeCsv = "Turning Movement Count\r\nCollected By:Bob\r\n15 Minute Counts\r\n"
                              "Date,Time,IntID,NBT,SBL\r\n01/15/2026,1700,1,100,20\r\n"
                              "2026-01-15,1715,1,140,\r\n";
const char *const Combined = "[Network]\nNetwork Settings\nRECORDNAME,DATA\nMetric,0\n\n"
                             "[Nodes]\nNode Data\nINTID,TYPE,X,Y,Z,DESCRIPTION\n1,0,0,0,0,A\n"
                             "2,1,0,500,0,B\n\n[Links]\nLink Data\nRECORDNAME,INTID,SB\n"
                             "Up ID,1,2\nDistance,1,*500\n\n[Lanes]\nLane Group Data\n"
                             "RECORDNAME,INTID,SBT\nLanes,1,2\n\n[Phases]\nPhasing Data\n"
                             "RECORDNAME,INTID,D2,D6\nBRP,1,112,122\nStart,1,0,50\nEnd,1,50,0\n\n"
                             "[Timeplans]\nTiming Plan Settings\nRECORDNAME,INTID,DATA\n"
                             "Cycle Length,1,100\nReferenced To,1,2\nReference Phase,1,206\n"
                             "Node 1,1,2\n";

// Makes 1 to 6 edits. Each edit replaces, inserts or deletes one character, or repeats up to 40
// characters in place. The alphabet mixes separators, marks, quotes, digits, section brackets and
// bytes above 127. The loop stops once the text is empty, because picking a position needs at
// least one character.
std::string Mutate(std::string text, std::mt19937 &random)
{
    static const std::string alphabet = ",.*-+\r\n\"' 0123456789AZ[]=\xff\x80";
    std::uniform_int_distribution<int> edits(1, 6);
    for (int e = edits(random); e > 0 && !text.empty(); --e) {
        const std::size_t at =
            std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
        const char c =
            alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        switch (random() % 4) {
        case 0:
            text[at] = c;
            break;
        case 1:
            text.insert(at, 1, c);
            break;
        case 2:
            text.erase(at, 1);
            break;
        default:
            text.insert(at, text.substr(at, 40)); // repeat a piece
        }
    }
    return text;
}

// Every reader either reads or throws its own error, for mutated inputs of each kind.
TEST(UtdfReadersMutated, NeverCrashOrHang)
{
    std::mt19937 random(17);
    int errors = 0;
    for (int round = 0; round < 3000; ++round) {
        TUtdfExchange exchange;
        std::vector<TUtdfWarning> warnings;
        try {
            // Only the lanes reader is run in fixed-width form; the timing and volume readers get
            // CSV.
            switch (round % 4) {
            case 0:
                TUtdfTimingsTable(exchange).readText(Mutate(TimingCsv, random), false);
                break;
            case 1:
                TUtdfLanesTable(exchange).readText(Mutate(LanesDat, random), true);
                break;
            case 2:
                TUtdfVolumeTable(exchange).readText(Mutate(VolumeCsv, random), false);
                break;
            default:
                ReadCombinedUtdf(Mutate(Combined, random), "m.csv", "P", exchange, warnings);
            }
            // The plan helpers run only when the read did not throw.
            CommonTimingPlans(exchange);
            for (const std::string &plan : exchange.CommonPlans)
                NetworkCycleFromPlans(exchange, plan);
        } catch (const EColumnInvalid &) {
            ++errors;
        }
        // Written back, the node set reads again.
        TUtdfExchange copy;
        const std::string lanes = TUtdfLanesTable(exchange).writeText(true);
        TUtdfLanesTable(copy).readText(lanes, true);
    }
    EXPECT_GT(errors, 0); // the mutations do reach the error paths
}

} // namespace
} // namespace korva
