/*
 * Checks that every persistent record's encoder and decoder agree with the hand-made byte images
 * from RecordLayouts.h. Each record gets a CodecCase row, and three parameterized tests run on it:
 * decode the image and check the fields, re-encode into a zeroed buffer, and re-encode into a
 * buffer filled with junk. EncodedInto surrounds each output with guard bytes, so any write past
 * the record's size fails. A second table, of TextFieldCase rows, covers the length-prefixed
 * strings: clamping on read, cutting on write and zero-filling the tail. A few standalone tests
 * cover the annotation head's signed text length.
 */
#include "RecordLayouts.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace korva::test {
namespace {

// These tie each type's Size constant to the byte counts written as literals in the tables below,
// so a layout change fails at compile time instead of as a confusing mismatch.
static_assert(NetworkParameters::Size == 28 && GPSSynchronization::Size == 36);
static_assert(WindowPlacementRecord::Size == 20 && DiagramParmRecord::Size == 212);
static_assert(DiagramFont::Size == 40 && ArterialParmRecord::Size == 160);
static_assert(IntersectionRecord::Size == 1408 && ApproachRecord::Size == 284);
static_assert(MovementRecord::Size == 32 && LaneGroupRecord::Size == 48);
static_assert(BandParm::Size == 12 && LinkRef::Size == 4);
static_assert(TTripLogHeader::Size == 124 && TTripLogPoint::Size == 24);
static_assert(TDiagramAnnotation::HeadSize == 40 && TGPSPositionMeasurement::Size == 56);

// Filler for the bytes past the record, which no encoder may touch.
constexpr std::uint8_t kGuard = 0xCD;
constexpr std::size_t kGuardSize = 16;

// Runs an encoder on a buffer whose first `size` bytes hold `fill` and whose
// tail is a guard that must survive; returns the record's bytes.
std::vector<std::uint8_t> EncodedInto(std::size_t size, std::uint8_t fill,
                                      const std::function<void(std::uint8_t *)> &encode)
{
    // The whole buffer starts as guard bytes, and only the first `size` bytes are then overwritten
    // with `fill`. The encoder therefore sees `fill` in the record area and the guard beyond it.
    std::vector<std::uint8_t> buffer(size + kGuardSize, kGuard);
    std::fill_n(buffer.begin(), size, fill);
    encode(buffer.data());
    // EXPECT rather than ASSERT, so every overwritten guard byte is reported, not just the first
    // one.
    for (std::size_t i = size; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], kGuard) << "written beyond the record at " << i;
    // The guard is dropped so that callers compare exactly the record's `size` bytes.
    buffer.resize(size);
    return buffer;
}

// One row per record type. `size` must equal both the Build image's size and the type's Size
// constant.
struct CodecCase
{
    const char *name;
    std::size_t size;
    // Returns the hand-made image that both decodeAndCheck and reencode read.
    HandBytes (*build)();
    void (*decodeAndCheck)(const std::uint8_t *);
    void (*reencode)(const std::uint8_t *, std::uint8_t *); // decode, then encode
};

// Names double as gtest parameter suffixes, so they must stay unique and use only letters, digits
// and underscores.
const CodecCase kCodecCases[] = {
    {"NetworkParameters", 28, BuildNetworkParameters,
     [](const std::uint8_t *in) { CheckNetworkParameters(DecodeNetworkParameters(in)); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeNetworkParameters(in), out);
     }},
    {"GPSSynchronization", 36, BuildGPSSynchronization,
     [](const std::uint8_t *in) { CheckGPSSynchronization(DecodeGPSSynchronization(in)); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeGPSSynchronization(in), out);
     }},
    {"WindowPlacement", 20, BuildWindowPlacement,
     [](const std::uint8_t *in) { CheckWindowPlacement(DecodeWindowPlacement(in)); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeWindowPlacement(in), out);
     }},
    {"DiagramFont", 40, BuildDiagramFont,
     [](const std::uint8_t *in) { CheckDiagramFont(DecodeDiagramFont(in), 5); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeDiagramFont(in), out);
     }},
    {"DiagramParms", 212, BuildDiagramParms,
     [](const std::uint8_t *in) { CheckDiagramParms(DecodeDiagramParms(in)); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeDiagramParms(in), out);
     }},
    {"ArterialParms", 160, BuildArterialParms,
     [](const std::uint8_t *in) { CheckArterialParms(DecodeArterialParms(in)); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeArterialParms(in), out);
     }},
    {"LinkRef", 4, BuildLinkRef,
     [](const std::uint8_t *in) {
         // LinkRef has no Check helper, so its expected values are written here and must match
         // BuildLinkRef.
         EXPECT_EQ(DecodeLinkRef(in), (LinkRef {0x0102, 7}));
     },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeLinkRef(in), out);
     }},
    {"Movement", 32,
     [] {
         // Nested records have no Build function of their own; they are written at offset 0 with a
         // seed, and the same seed is passed to the Check call below.
         HandBytes b(32);
         WriteMovement(b, 0, 3);
         return b;
     },
     [](const std::uint8_t *in) { CheckMovement(DecodeMovement(in), 3); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeMovement(in), out);
     }},
    {"LaneGroup", 48,
     [] {
         HandBytes b(48);
         WriteLaneGroup(b, 0, 4);
         return b;
     },
     [](const std::uint8_t *in) { CheckLaneGroup(DecodeLaneGroup(in), 4); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeLaneGroup(in), out);
     }},
    {"Approach", 284,
     [] {
         HandBytes b(284);
         WriteApproach(b, 0, 2);
         return b;
     },
     [](const std::uint8_t *in) { CheckApproach(DecodeApproach(in), 2); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeApproach(in), out);
     }},
    {"BandParm", 12,
     [] {
         HandBytes b(12);
         WriteBandParm(b, 0, 1);
         return b;
     },
     [](const std::uint8_t *in) { CheckBandParm(DecodeBandParm(in), 1); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeBandParm(in), out);
     }},
    {"Intersection", 1408, BuildIntersection,
     [](const std::uint8_t *in) {
         // IntersectionRecord is decoded through an out-parameter instead of being returned.
         IntersectionRecord r;
         Decode(in, r);
         CheckIntersection(r);
     },
     [](const std::uint8_t *in, std::uint8_t *out) {
         IntersectionRecord r;
         Decode(in, r);
         Encode(r, out);
     }},
    {"TripLogPoint", 24, BuildTripLogPoint,
     [](const std::uint8_t *in) { CheckTripLogPoint(DecodeTripLogPoint(in)); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeTripLogPoint(in), out);
     }},
    {"TripLogHeader", 124, BuildTripLogHeader,
     [](const std::uint8_t *in) { CheckTripLogHeader(DecodeTripLogHeader(in)); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodeTripLogHeader(in), out);
     }},
    {"AnnotationHead", 40, BuildAnnotationHead,
     [](const std::uint8_t *in) {
         TDiagramAnnotation r;
         // DecodeHead returns the text length stored at offset 36, which BuildAnnotationHead set
         // to kAnnotationTextLength.
         EXPECT_EQ(DecodeHead(in, r), kAnnotationTextLength);
         CheckAnnotationHead(r);
     },
     [](const std::uint8_t *in, std::uint8_t *out) {
         TDiagramAnnotation r;
         // RichText is filled with as many placeholder characters as the decoded length. The
         // 40-byte head then re-encodes with that same length, even though the text itself lies
         // outside the head.
         r.RichText.assign(static_cast<std::size_t>(DecodeHead(in, r)), 'x');
         EncodeHead(r, out);
     }},
    {"PositionMeasurement", 56, BuildPositionMeasurement,
     [](const std::uint8_t *in) { CheckPositionMeasurement(DecodePositionMeasurement(in)); },
     [](const std::uint8_t *in, std::uint8_t *out) {
         Encode(DecodePositionMeasurement(in), out);
     }},
};

// gtest calls this to print a parameter in failure messages, so only the case name is shown
// instead of the raw function pointers.
void PrintTo(const CodecCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecordCodecTest : public ::testing::TestWithParam<CodecCase>
{
};

TEST_P(RecordCodecTest, DecodeReadsEveryFieldAtItsOffset)
{
    // The size is asserted first, so the decoder never reads past a short image.
    const HandBytes bytes = GetParam().build();
    ASSERT_EQ(bytes.size(), GetParam().size);
    GetParam().decodeAndCheck(bytes.data());
}

// Junk in pads and text tails is ignored on read and written back as zero.
TEST_P(RecordCodecTest, EncodeWritesTheFieldsBackAndZeroPads)
{
    const CodecCase &c = GetParam();
    const HandBytes bytes = c.build();
    const auto written =
        EncodedInto(c.size, 0, [&](std::uint8_t *out) { c.reencode(bytes.data(), out); });
    EXPECT_TRUE(SameBytes(written, bytes.expected()));
}

// An encoder may be handed a buffer that held something else (a record being
// patched in place, a reused scratch buffer): the pads must still come out zero.
TEST_P(RecordCodecTest, EncodeIntoAReusedBufferStillZeroesPads)
{
    const CodecCase &c = GetParam();
    const HandBytes bytes = c.build();
    const auto written =
        EncodedInto(c.size, 0xA5, [&](std::uint8_t *out) { c.reencode(bytes.data(), out); });
    EXPECT_TRUE(SameBytes(written, bytes.expected()));
}

// The lambda turns each row's name into the test-name suffix, for example
// AllRecords/RecordCodecTest.DecodeReadsEveryFieldAtItsOffset/Movement.
INSTANTIATE_TEST_SUITE_P(AllRecords, RecordCodecTest, ::testing::ValuesIn(kCodecCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The length-prefixed text fields of the records.
struct TextFieldCase
{
    const char *name;
    std::size_t size;
    // Offset of the length byte; the text occupies the next maxLength bytes, at+1 through
    // at+maxLength.
    std::size_t at;
    // Capacity of the field in bytes. For example, FontName holds 31, which with its length byte
    // fills 0..31, so the int32 after it starts at 32.
    std::size_t maxLength;
    std::string (*decode)(const std::uint8_t *);
    void (*encode)(const std::string &, std::uint8_t *);
};

const TextFieldCase kTextFields[] = {
    {"FontName", 40, 0, 31, [](const std::uint8_t *in) { return DecodeDiagramFont(in).Name; },
     [](const std::string &s, std::uint8_t *out) {
         // Only the text field is set and every other field keeps its default. Two images built
         // this way therefore differ only in the text.
         DiagramFont r;
         r.Name = s;
         Encode(r, out);
     }},
    {"DiagramName", 160, 0, 60,
     [](const std::uint8_t *in) { return DecodeArterialParms(in).DiagramName; },
     [](const std::string &s, std::uint8_t *out) {
         ArterialParmRecord r;
         r.DiagramName = s;
         Encode(r, out);
     }},
    {"ArterialNotes", 160, 61, 60,
     [](const std::uint8_t *in) { return DecodeArterialParms(in).ArterialNotes; },
     [](const std::string &s, std::uint8_t *out) {
         ArterialParmRecord r;
         r.ArterialNotes = s;
         Encode(r, out);
     }},
    {"IntersectName", 1408, 0, 60,
     [](const std::uint8_t *in) {
         IntersectionRecord r;
         Decode(in, r);
         return r.IntersectName;
     },
     [](const std::string &s, std::uint8_t *out) {
         IntersectionRecord r;
         r.IntersectName = s;
         Encode(r, out);
     }},
    {"IntersectionNotes", 1408, 61, 60,
     [](const std::uint8_t *in) {
         IntersectionRecord r;
         Decode(in, r);
         return r.IntersectionNotes;
     },
     [](const std::string &s, std::uint8_t *out) {
         IntersectionRecord r;
         r.IntersectionNotes = s;
         Encode(r, out);
     }},
    {"TripLogName", 124, 0, 63, [](const std::uint8_t *in) { return DecodeTripLogHeader(in).Name; },
     [](const std::string &s, std::uint8_t *out) {
         TTripLogHeader r;
         r.Name = s;
         Encode(r, out);
     }},
    {"MeasurementName", 56, 0, 31,
     [](const std::uint8_t *in) { return DecodePositionMeasurement(in).Name; },
     [](const std::string &s, std::uint8_t *out) {
         TGPSPositionMeasurement r;
         r.Name = s;
         Encode(r, out);
     }},
};

void PrintTo(const TextFieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class TextFieldTest : public ::testing::TestWithParam<TextFieldCase>
{
};

// Cycles through 26 letters from `first`. For example, Letters(3, 'A') is "ABC", and Letters(28,
// 'A') ends "...ZAB".
std::string Letters(std::size_t n, char first = 'a')
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += static_cast<char>(first + static_cast<char>(i % 26));
    return s;
}

TEST_P(TextFieldTest, LengthByteBeyondTheFieldReadsTheWholeField)
{
    const TextFieldCase &c = GetParam();
    // A zeroed image whose text area is filled completely with letters, so the decoded length is
    // the only thing that varies.
    std::vector<std::uint8_t> bytes(c.size, 0);
    const std::string field = Letters(c.maxLength, 'A');
    std::copy(field.begin(), field.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at + 1));

    // The cases are empty, short, exactly full, one past capacity and the largest value a byte
    // holds. For FontName, 255 must still yield only 31 letters.
    const std::size_t lengths[] = {0, 3, c.maxLength, c.maxLength + 1, 255};
    for (std::size_t length : lengths) {
        bytes[c.at] = static_cast<std::uint8_t>(length);
        // Any length past maxLength is clamped to the field, so bytes after the field are never
        // read as text.
        EXPECT_EQ(c.decode(bytes.data()), field.substr(0, std::min(length, c.maxLength)))
            << "length byte " << length;
    }
}

TEST_P(TextFieldTest, TooLongTextIsCutToItsField)
{
    const TextFieldCase &c = GetParam();
    // The text is 20 characters longer than the field can hold.
    const std::string text = Letters(c.maxLength + 20);
    const std::string cut = text.substr(0, c.maxLength);

    const auto longImage = EncodedInto(c.size, 0, [&](std::uint8_t *out) { c.encode(text, out); });
    // The stored length is the capacity, not the text's real length.
    EXPECT_EQ(longImage[c.at], c.maxLength);
    EXPECT_EQ(std::string(longImage.begin() + static_cast<std::ptrdiff_t>(c.at + 1),
                          longImage.begin() + static_cast<std::ptrdiff_t>(c.at + 1 + c.maxLength)),
              cut);
    // Nothing after the field changed: the image is that of the cut text.
    const auto cutImage = EncodedInto(c.size, 0, [&](std::uint8_t *out) { c.encode(cut, out); });
    // Comparing the whole image, not just the field, proves that the overflow did not spill into
    // the fields after the text.
    EXPECT_TRUE(SameBytes(longImage, cutImage));
    EXPECT_EQ(c.decode(longImage.data()), cut);
}

// Texts are stored as their single bytes, with nothing after them.
TEST_P(TextFieldTest, ShortTextIsStoredAsItsBytes)
{
    const TextFieldCase &c = GetParam();
    // The third character is the single byte 0xE9, outside ASCII. It must be stored as one byte
    // with no re-encoding, so the length is 3.
    const auto image = EncodedInto(c.size, 0, [&](std::uint8_t *out) { c.encode("Ab\xE9", out); });
    EXPECT_EQ(image[c.at], 3);
    EXPECT_EQ(image[c.at + 1], 'A');
    EXPECT_EQ(image[c.at + 3], 0xE9);
    // Every byte from the end of the text up to the field's last byte, at+maxLength inclusive,
    // must be zero.
    for (std::size_t i = c.at + 4; i <= c.at + c.maxLength; ++i)
        EXPECT_EQ(image[i], 0) << "tail byte " << i;
}

INSTANTIATE_TEST_SUITE_P(AllTexts, TextFieldTest, ::testing::ValuesIn(kTextFields),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AnnotationHead, NegativeTextLengthIsReturnedAsStored)
{
    HandBytes b = BuildAnnotationHead();
    // Overwrites the int32 length at offset 36 with a negative value; the decoder must hand it
    // back unchanged instead of clamping it.
    b.i32(36, -2);
    TDiagramAnnotation r;
    EXPECT_EQ(DecodeHead(b.data(), r), -2);
}

TEST(AnnotationHead, EmptyTextStoresLengthZero)
{
    // A default record has empty RichText, so the stored length must be 0. Transparent is set so
    // that byte 17 differs from the zero fill.
    TDiagramAnnotation r;
    r.Transparent = 1;
    const auto image = EncodedInto(40, 0, [&](std::uint8_t *out) { EncodeHead(r, out); });
    // Byte 16 is Shown, which a default record has set to 1.
    EXPECT_EQ(image[16], 1); // shown by default
    EXPECT_EQ(image[17], 1);
    // Bytes 36..39 hold the little int32 length, which is zero here.
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 36, image.end()),
              (std::vector<std::uint8_t> {0, 0, 0, 0}));
}

} // namespace
} // namespace korva::test
