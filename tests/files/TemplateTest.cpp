// The template bytes of a diagram: their layout, a round trip through
// another artery, the refusals and what applying recomputes.

#include "files/Template.h"

#include "edit/EditTestNetwork.h"
#include "files/DiagramStream.h"
#include "support/ScriptedPrompter.h"

#include <cstring>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Sets values in each field a template carries, so the tests can see them survive writing, reading
// and applying.
DiagramParmRecord Styled()
{
    DiagramParmRecord parms;
    parms.Fonts[0] = {"Times New Roman", 14, 1};
    parms.Fonts[1] = {"Courier New", 10, 2};
    parms.Fonts[2] = {"Verdana", 7, 4};
    parms.Fonts[3] = {"Symbol", 20, 8}; // not part of a template
    parms.CenterDiagramOnPage = false;
    parms.Height = 5.25f;
    parms.Width = 12.5f;
    parms.TopMargin = 0.75f;
    parms.LeftMargin = 0.5f;
    return parms;
}

// Reads four raw bytes as a float in the machine's byte order. memcpy avoids an unaligned or
// type-punned read.
float FloatAt(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    float value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(Template, HasItsBytesWhereTheyBelong)
{
    const std::vector<std::uint8_t> bytes = WriteTemplate(Styled());

    // 169 bytes in all. The version byte 3 comes first, then the 11-byte signature at 1..11, then
    // three 35-byte fonts at 12..116. Thirty-five zero bytes fill 117..151, the centre flag sits
    // at 152, and four floats follow at 153, 157, 161 and 165.
    ASSERT_EQ(bytes.size(), 169u);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 12), "\012KORVTmplte");
    // Font 1 at 12 + 35: name with its length, int16 size, style.
    EXPECT_EQ(bytes[47], 11);
    EXPECT_EQ(std::string(bytes.begin() + 48, bytes.begin() + 59), "Courier New");
    EXPECT_EQ(bytes[47 + 32], 10);
    // Size 10 is stored little-endian: the low byte 10 at offset 32 and the high byte 0 at offset
    // 33.
    EXPECT_EQ(bytes[47 + 33], 0);
    EXPECT_EQ(bytes[47 + 34], 2);
    // The fourth font slot is written as 35 zeros even though Styled gives Fonts[3] a name, size
    // and style.
    for (std::size_t i = 117; i < 152; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // CenterDiagramOnPage set to false is written as 0.
    EXPECT_EQ(bytes[152], 0);
    EXPECT_EQ(FloatAt(bytes, 153), 5.25f);
    EXPECT_EQ(FloatAt(bytes, 157), 12.5f);
    EXPECT_EQ(FloatAt(bytes, 161), 0.75f);
    EXPECT_EQ(FloatAt(bytes, 165), 0.5f);
}

TEST(Template, GivenToAnotherArteryItWritesTheSameBytes)
{
    const std::vector<std::uint8_t> bytes = WriteTemplate(Styled());
    TScriptedPrompter prompter;
    const std::optional<TDiagramTemplate> form = ReadTemplate(bytes, prompter);
    ASSERT_TRUE(form);
    TNetwork network = DirectedArteries({DirEast, DirNorth}, 3);
    TDiagramArterial &second = *ArteryByNumber(network, 2);

    // The template is applied to the second artery only. Artery 1's fonts staying apart from
    // Styled's shows that the other artery is left alone.
    ApplyTemplate(network, &second, *form, TPreferences());

    EXPECT_EQ(WriteTemplate(second.DiagramParms), bytes);
    // Fonts[3] ends up equal to a default record's, because the template carries no fourth font.
    EXPECT_EQ(second.DiagramParms.Fonts[3], DiagramParmRecord().Fonts[3]);
    EXPECT_NE(ArteryByNumber(network, 1)->DiagramParms.Fonts[0], Styled().Fonts[0]);
    EXPECT_TRUE(network.Modified);
    EXPECT_TRUE(second.LayoutChanged);
    // Well-formed bytes raise no prompt.
    EXPECT_TRUE(prompter.Asked.empty());
}

// Writing cuts values down rather than refusing them. A size's bits above 16 and a name's
// characters past 31 are dropped, and reading returns what was kept.
TEST(Template, SizesTravelAsTheirLowSixteenBitsAndNamesAsThirtyOneCharacters)
{
    DiagramParmRecord parms = Styled();
    parms.Fonts[0].FontSize = 0x1FFFF; // low 16 bits: -1
    parms.Fonts[1].Name = std::string(40, 'x');
    TScriptedPrompter prompter;
    const std::optional<TDiagramTemplate> form = ReadTemplate(WriteTemplate(parms), prompter);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Fonts[0].FontSize, -1);
    EXPECT_EQ(form->Fonts[1].Name, std::string(31, 'x'));
}

// With both automatic scales off and the same height and width, applying changes fonts and margins
// but leaves VScale, HScale and LayoutChanged alone.
TEST(Template, ALockedSameSizedDiagramKeepsItsScalesAndLayout)
{
    TNetwork network = DirectedArteries({DirEast}, 3);
    TDiagramArterial &artery = *ArteryByNumber(network, 1);
    artery.DiagramParms.AutoVScale = 0;
    artery.DiagramParms.AutoHScale = false;
    artery.DiagramParms.VScale = 33.0f;
    artery.DiagramParms.HScale = 444.0f;
    // Cleared first, so the final check can tell whether applying set it.
    artery.LayoutChanged = false;
    DiagramParmRecord parms = Styled();
    parms.Height = artery.DiagramParms.Height;
    parms.Width = artery.DiagramParms.Width;
    TScriptedPrompter prompter;

    // Passing null for the artery still updates the one artery this network holds.
    ApplyTemplate(network, nullptr, *ReadTemplate(WriteTemplate(parms), prompter), TPreferences());

    EXPECT_EQ(artery.DiagramParms.Fonts[0], parms.Fonts[0]);
    EXPECT_EQ(artery.DiagramParms.LeftMargin, 0.5f);
    EXPECT_EQ(artery.DiagramParms.VScale, 33.0f);
    EXPECT_EQ(artery.DiagramParms.HScale, 444.0f);
    EXPECT_FALSE(artery.LayoutChanged);
}

// Six refusals in order: a diagram stream, a version byte of 4, bytes cut by one, empty bytes, a
// width of 1e30 and a negative margin. Only the version refusal gets its own message.
TEST(Template, OtherBytesAreRefusedWithAWarning)
{
    TNetwork network = DirectedArteries({DirEast}, 3);
    TByteWriter diagram;
    WriteDiagramStream(diagram, network, 13);
    std::vector<std::uint8_t> newer = WriteTemplate(Styled());
    newer[0] = 4;
    std::vector<std::uint8_t> cut = WriteTemplate(Styled());
    cut.resize(168);
    DiagramParmRecord huge = Styled();
    huge.Width = 1e30f;
    DiagramParmRecord negative = Styled();
    negative.TopMargin = -1.0f;

    TScriptedPrompter prompter;
    EXPECT_FALSE(ReadTemplate(diagram.bytes(), prompter));
    EXPECT_FALSE(ReadTemplate(newer, prompter));
    EXPECT_FALSE(ReadTemplate(cut, prompter));
    EXPECT_FALSE(ReadTemplate({}, prompter));
    EXPECT_FALSE(ReadTemplate(WriteTemplate(huge), prompter));
    EXPECT_FALSE(ReadTemplate(WriteTemplate(negative), prompter));

    // Each refusal prompts exactly once, as a warning with OK and Help, so six calls leave six
    // entries in call order.
    ASSERT_EQ(prompter.Asked.size(), 6u);
    const char *expected[] = {NotATemplateText, TemplateVersionText, NotATemplateText,
                              NotATemplateText, NotATemplateText,    NotATemplateText};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(prompter.Asked[i].Text, expected[i]);
        EXPECT_EQ(prompter.Asked[i].Kind, TMessageKind::Warning);
        EXPECT_EQ(prompter.Asked[i].Buttons, BtnOk | BtnHelp);
    }
}

} // namespace
} // namespace korva::test
