/*
 * Checks that DetectFileKind names a file's kind and version from its leading bytes alone. A table
 * pairs byte strings with the kind and version expected for each. Bytes copies a string's
 * characters into bytes, and AapHeader lays a signature and a little-endian version into a padded
 * buffer. A second test shows that bytes past FileKindProbeSize are never looked at, and that a
 * header cut short is not recognised.
 */
#include "files/FileKind.h"

#include <gtest/gtest.h>
#include <string>

namespace korva {
namespace {

std::vector<std::uint8_t> Bytes(const std::string &text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::vector<std::uint8_t> AapHeader(std::uint16_t version)
{
    // Spaces fill every byte the detector should ignore. 160 bytes hold the signature at 130..134
    // and the version at 135..136.
    std::vector<std::uint8_t> bytes(160, ' ');
    const std::string signature = "AAPEX";
    std::copy(signature.begin(), signature.end(), bytes.begin() + 130);
    // The version is stored low byte first. For 0x0203, byte 135 gets 0x03 and byte 136 gets 0x02,
    // and the table expects 0x0203 back.
    bytes[135] = static_cast<std::uint8_t>(version & 0xFF);
    bytes[136] = static_cast<std::uint8_t>(version >> 8);
    return bytes;
}

TEST(DetectFileKind, RecognisesEachKindFromItsFirstBytes)
{
    struct Case
    {
        const char *what;
        std::vector<std::uint8_t> bytes;
        TFileKind kind;
        int version;
    };
    // Diagram cases take their version from the three digits after the signature, whatever the
    // second byte holds. The template case takes 5 from its first byte. Text files and every
    // refusal expect version 0.
    const Case cases[] = {
        {"current diagram", Bytes(std::string("\x01\x0aKORVAgm013") + "rest"), TFileKind::Diagram,
         13},
        {"diagram, length byte not checked", Bytes("\x01\x07KORVAgm011"), TFileKind::Diagram, 11},
        {"old diagram", Bytes("\x01\x0aKORVAgm009\x01\x02"), TFileKind::Diagram, 9},
        {"newer diagram", Bytes("\x01\x0aKORVAgm014"), TFileKind::Diagram, 14},
        {"first byte not 1", Bytes("\x02\x0aKORVAgm013"), TFileKind::Unrecognised, 0},
        {"diagram signature too short", Bytes("\x01\x0aKORVAgm01"), TFileKind::Unrecognised, 0},
        {"template", Bytes("\x05\x0aKORVTmplte and more"), TFileKind::Template, 5},
        {"text file", Bytes("Korvara Diagram Text File ver. 1.0\r\n"), TFileKind::DiagramText, 0},
        {"text title alone", Bytes("Korvara Diagram Text File ver."), TFileKind::Unrecognised, 0},
        {"AAP file", AapHeader(0x0203), TFileKind::AAP, 0x0203},
        {"empty", {}, TFileKind::Unrecognised, 0},
        {"other text", Bytes("Name,Cycle,Offset\r\n"), TFileKind::Unrecognised, 0},
    };
    // Each expectation carries the case name, so a failure names its row, and the loop goes on
    // past a failed row.
    for (const Case &c : cases) {
        const TDetectedKind detected = DetectFileKind(c.bytes);
        EXPECT_EQ(detected.Kind, c.kind) << c.what;
        EXPECT_EQ(detected.Version, c.version) << c.what;
    }
}

TEST(DetectFileKind, LooksNoFurtherThanTheProbe)
{
    // The AAP signature just behind the bytes that are looked at.
    std::vector<std::uint8_t> bytes(FileKindProbeSize + 5, 'x');
    const std::string signature = "AAPEX";
    // end() - 5 puts the five signature bytes at FileKindProbeSize through FileKindProbeSize + 4,
    // all outside the probe.
    std::copy(signature.begin(), signature.end(), bytes.end() - 5);
    EXPECT_EQ(DetectFileKind(bytes).Kind, TFileKind::Unrecognised);
    // Cut to 136 bytes, the signature is whole but only the low version byte at 135 remains, and
    // this is still refused.
    std::vector<std::uint8_t> aap = AapHeader(7);
    aap.resize(136); // cut inside the version
    EXPECT_EQ(DetectFileKind(aap).Kind, TFileKind::Unrecognised);
}

} // namespace
} // namespace korva
