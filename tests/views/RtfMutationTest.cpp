#include "RtfFixtures.h"
#include "views/RtfReader.h"
#include "views/RtfWriter.h"

#include <QTextDocument>
#include <gtest/gtest.h>
#include <random>

using namespace korva;
using namespace korva::test;

namespace {

// Bytes that steer the reader: group marks, escapes and the starts of words.
constexpr std::string_view Interesting[] = {
    "{",    "}", "\\",    "\\'",        "\\u-",        "\\bin99999 ", "\\uc9",    "{\\*",
    "\\f1", ";", "\\par", "{\\fonttbl", "{\\colortbl", "\\'ff",       "\\u55357?"};

std::string Mutate(std::string s, std::mt19937 &random)
{
    const int edits = 1 + static_cast<int>(random() % 8);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = s.empty() ? 0 : random() % (s.size() + 1);
        switch (random() % 5) {
        case 0: // flip a byte
            if (at < s.size())
                s[at] = static_cast<char>(random());
            break;
        case 1: // cut the rest
            s.resize(at);
            break;
        case 2: // insert a steering fragment
            s.insert(at, Interesting[random() % std::size(Interesting)]);
            break;
        case 3: // drop a span
            s.erase(at, random() % 16);
            break;
        default: // repeat a span
            s.insert(at, s.substr(at, random() % 32));
            break;
        }
    }
    return s;
}

// Mutated rich-edit output never crashes the reader, what it reads is never
// longer than its input, and what we write of it reads back the same.
TEST(RtfReaderMutation, MutatedFixturesReadQuickly)
{
    const std::string_view seeds[] = {PlainStyleRtf, MsfteditRtf, BulletsRtf,
                                      UnicodeRtf,    SymbolRtf,   SkippedRtf};
    std::mt19937 random(20261213);
    for (int i = 0; i < 3000; ++i) {
        const std::string input = Mutate(std::string(seeds[i % std::size(seeds)]), random);
        QTextDocument doc;
        ReadRtf(input, doc);
        ASSERT_LE(doc.characterCount(), static_cast<int>(input.size()) + 1) << input;
        const std::string written = WriteRtf(doc);
        QTextDocument again;
        ReadRtf(written, again);
        ASSERT_EQ(WriteRtf(again), written) << input;
    }
}

} // namespace
