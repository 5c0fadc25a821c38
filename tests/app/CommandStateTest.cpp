/*
 * Tests command rules that are pure functions of a state record. Each test builds a
 * TCommandSnapshot, passes it to CommandFlags, and reads from the result which commands are
 * enabled, checked or visible, or uses BoundKeys to see which command each shortcut key reaches.
 * The snapshot builders stack: each starts from a simpler one and sets a few more fields, so every
 * case shows the effect of those fields alone. Parameterised suites list commands that must be on
 * or off, and keys that must go to a given owner. A loop over all 512 mixes of the key-deciding
 * fields checks that no key is bound twice. The command table itself is checked for unique names,
 * captions and lookup.
 */
#include "app/CommandState.h"

#include "model/Enums.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace korva::test {
namespace {

using C = TCommand;

// Gives the table name of a command for failure messages, so a failing expectation names the
// command instead of printing an enum value.
std::string NameOf(C c)
{
    return std::string(CommandEntry(c).Name);
}

// Every field keeps its default value; the cases treat this as having no document open.
TCommandSnapshot NoDocument()
{
    return {};
}

// One artery window is open and active, but the document is empty. Save and Save As stay disabled
// in this case, while commands on the diagram itself are enabled.
TCommandSnapshot OneEmptyArtery()
{
    TCommandSnapshot s;
    s.Net = true;
    s.Empty = true;
    s.ChildCount = 1;
    s.ActiveChild = TChildKind::Diagram;
    s.Diagram = true;
    return s;
}

// Only CanPageForward is set, so the Arteries case expects Next Page enabled and Previous Page
// disabled.
TCommandSnapshot Arteries()
{
    TCommandSnapshot s = OneEmptyArtery();
    s.Empty = false;
    s.ChildCount = 3;
    s.CanPageForward = true;
    return s;
}

// A middle intersection of a two-way time-space diagram, with left phases
// on the artery only, selected in the active window.
TCommandSnapshot IntersectionSelected()
{
    TCommandSnapshot s = Arteries();
    // DiagramIntersection is set along with IntersectionSelected, as in the exhaustive test, which
    // always sets the two together.
    s.IntersectionSelected = true;
    s.DiagramIntersection = true;
    s.PairHasLeftPhase = {true, false};
    s.OnOtherArtery = true;
    return s;
}

TCommandSnapshot PlatoonProgression()
{
    TCommandSnapshot s = IntersectionSelected();
    // Same selection on a platoon-progression diagram. Band commands give way to queue and flow
    // commands.
    s.DiagramType = DtPlatoonProgression;
    return s;
}

TCommandSnapshot FirstIntersection(std::uint8_t type)
{
    TCommandSnapshot s = IntersectionSelected();
    s.DiagramType = type;
    // The intersection is marked first in only one direction, the first of the pair. On platoon
    // progression this disables the forward queue but not the reverse one. On time-space both
    // bands stay enabled.
    s.FirstInDirection = {true, false};
    return s;
}

TCommandSnapshot AnnotationEditing()
{
    TCommandSnapshot s = Arteries();
    s.AnnotationSelected = true;
    // The editor fields are given in the order of their declaration. Other cases change single
    // fields by name, such as Focused and CanPaste. UndoAvailable lets document Undo stay enabled
    // next to the editor's own Undo.
    s.Editor = {true, true, true, false, true, false};
    s.UndoAvailable = true;
    return s;
}

// One row of the enable table. Make is a function so each run builds a fresh snapshot. Commands in
// neither list are not checked in that case.
struct StateCase
{
    const char *Name;
    std::function<TCommandSnapshot()> Make;
    std::vector<C> Enabled;
    std::vector<C> Disabled;
};

class CommandRules : public ::testing::TestWithParam<StateCase>
{
};

TEST_P(CommandRules, EnableWhatTheStateAllows)
{
    const StateCase &c = GetParam();
    // The flags are computed once and every listed command is read from the same result.
    const TCommandFlags flags = CommandFlags(c.Make());
    for (C command : c.Enabled)
        EXPECT_TRUE(flags.enabled(command)) << NameOf(command);
    for (C command : c.Disabled)
        EXPECT_FALSE(flags.enabled(command)) << NameOf(command);
}

// The name generator uses each case's Name, so names must be unique and use only letters, digits
// and underscores, as gtest requires for test names.
INSTANTIATE_TEST_SUITE_P(
    States, CommandRules,
    ::testing::Values(
        StateCase {"NoDocument",
                   NoDocument,
                   {C::FileNew, C::FileOpen, C::FileExit, C::ViewOptions, C::HelpAbout1},
                   {C::FileSave, C::FileSaveAs, C::FileClose, C::FileMerge, C::FilePrint,
                    C::EditToggleDgmType, C::EditCopyDiagram, C::EditCopyIntersection,
                    C::EditPaste, C::EditUndo, C::WindowCascade, C::WindowRefresh,
                    C::ViewNetworkParameters, C::PopupCycleLength, C::CreateAnnotationAction,
                    C::EditNextPageAction, C::TimingPlan11, C::ViewPlots}},
        StateCase {"OneEmptyArtery",
                   OneEmptyArtery,
                   {C::FileClose, C::FileMerge, C::FileExtract, C::FilePrint, C::ViewReport,
                    C::EditToggleDgmType, C::EditCutDiagram, C::EditCopyTemplate,
                    C::TemplateApplyAll, C::OptimizeOffsetsAction, C::WindowCascade,
                    C::WindowRefresh, C::CreateAnnotationAction, C::FlipDiagramOrientation},
                   {C::FileSave, C::FileSaveAs, C::EditCopyIntersection,
                    C::ViewIntersectionParameters, C::PopupForwardBand}},
        StateCase {"Arteries",
                   Arteries,
                   {C::FileSave, C::FileSaveAs, C::EditNextPageAction},
                   {C::EditPreviousPageAction, C::PopupForwardBand, C::PopupForwardFlow,
                    C::PopupCycleLength, C::PopupOffsetReference, C::PopupCrossingArtery,
                    C::EditCutIntersection, C::ViewTTandDReport}},
        StateCase {"IntersectionSelected",
                   IntersectionSelected,
                   {C::EditCopyIntersection, C::EditCutIntersection, C::ViewIntersectionParameters,
                    C::PopupForwardBand, C::PopupReverseBand, C::PopupCycleLength,
                    C::PopupOffsetReference, C::PopupPhaseSequence, C::PopupCrossingArtery},
                   {C::PopupSideStreetPhase, C::PopupForwardQueue, C::PopupReverseQueue,
                    C::PopupForwardFlow}},
        StateCase {"PlatoonProgression",
                   PlatoonProgression,
                   {C::PopupForwardQueue, C::PopupReverseQueue, C::PopupForwardFlow,
                    C::PopupReverseFlow, C::CreateAnnotationAction},
                   {C::PopupForwardBand, C::PopupReverseBand}},
        StateCase {"FirstIntersectionOfPlatoonProgression",
                   [] { return FirstIntersection(DtPlatoonProgression); },
                   {C::PopupReverseQueue},
                   {C::PopupForwardQueue}},
        StateCase {"FirstIntersectionOfTimeSpace",
                   [] { return FirstIntersection(DtTimeSpace); },
                   {C::PopupForwardBand, C::PopupReverseBand},
                   {}},
        StateCase {"OneWayPlatoonProgression",
                   [] {
                       TCommandSnapshot s = PlatoonProgression();
                       // Setting OneWay removes the reverse-direction queue and flow commands and
                       // keeps the forward ones.
                       s.OneWay = 1;
                       return s;
                   },
                   {C::PopupForwardQueue, C::PopupForwardFlow},
                   {C::PopupReverseQueue, C::PopupReverseFlow}},
        StateCase {"TimeLocation",
                   [] {
                       TCommandSnapshot s = IntersectionSelected();
                       // Time-location diagrams still allow band commands, but take no queue
                       // commands and no new annotations.
                       s.DiagramType = DtTimeLocation;
                       return s;
                   },
                   {C::PopupForwardBand},
                   {C::CreateAnnotationAction, C::PopupForwardQueue}},
        StateCase {"PopupOpen",
                   [] {
                       TCommandSnapshot s = IntersectionSelected();
                       // With a popup open, commands that open the intersection popups are
                       // disabled. Crossing Artery and Toggle Diagram Type stay enabled.
                       s.PopupOpen = true;
                       return s;
                   },
                   {C::EditToggleDgmType, C::PopupCrossingArtery},
                   {C::PopupForwardBand, C::PopupCycleLength, C::PopupOffsetReference,
                    C::PopupPhaseSequence}},
        StateCase {"AnnotationEditing",
                   AnnotationEditing,
                   {C::EditCutText, C::EditCopyText, C::EditUndoText, C::EditFont,
                    C::EditTransparentAction, C::EditDeleteText, C::EditUndo},
                   {C::EditPasteText, C::EditRedoText}},
        StateCase {"Clipboard",
                   [] {
                       TCommandSnapshot s = Arteries();
                       // An intersection block on the clipboard does not enable Paste without a
                       // selected intersection to paste after. The next case shows that adding a
                       // selection enables it.
                       s.ClipboardIntersection = true;
                       return s;
                   },
                   {},
                   {C::EditPaste}},
        StateCase {"ClipboardIntersectionWithSelection",
                   [] {
                       TCommandSnapshot s = IntersectionSelected();
                       s.ClipboardIntersection = true;
                       return s;
                   },
                   {C::EditPaste},
                   {}},
        StateCase {"ClipboardTemplateWithoutDocument",
                   [] {
                       // A template on the clipboard does not enable Paste when no document is
                       // open.
                       TCommandSnapshot s;
                       s.ClipboardTemplate = true;
                       return s;
                   },
                   {},
                   {C::EditPaste}},
        StateCase {"TimingPlans",
                   [] {
                       TCommandSnapshot s = Arteries();
                       // Two timing plans and attached trip logs enable the timing-plan command,
                       // plots and the travel-time report, which the Arteries case expects
                       // disabled.
                       s.TimingPlanCount = 2;
                       s.TripLogsAttached = true;
                       return s;
                   },
                   {C::TimingPlan11, C::ViewPlots, C::ViewTTandDReport},
                   {}}),
    [](const ::testing::TestParamInfo<StateCase> &info) { return std::string(info.param.Name); });

TEST(CommandRules, ChecksAndVisibility)
{
    // The annotation-editing state is used so transparency and the annotation commands are in
    // play. The toolbar and status bar are checked by default snapshot values.
    TCommandSnapshot s = AnnotationEditing();
    s.HintsShown = false;
    s.AnnotationTransparent = true;
    TCommandFlags flags = CommandFlags(s);
    EXPECT_TRUE(flags.checked(C::ViewToolbar));
    EXPECT_TRUE(flags.checked(C::ViewStatusBar));
    EXPECT_FALSE(flags.checked(C::ViewHints));
    EXPECT_TRUE(flags.checked(C::EditTransparentAction));
    EXPECT_FALSE(flags.checked(C::EditOpaqueAction));
    // Hidden while an annotation is selected.
    EXPECT_FALSE(flags.visible(C::CreateAnnotationAction));

    // Popup items are shown or hidden by diagram type. Platoon progression shows queue and flow
    // and hides bands; time-space does the reverse.
    flags = CommandFlags(PlatoonProgression());
    EXPECT_TRUE(flags.visible(C::CreateAnnotationAction));
    EXPECT_TRUE(flags.visible(C::PopupForwardQueue));
    EXPECT_TRUE(flags.visible(C::PopupForwardFlow));
    EXPECT_FALSE(flags.visible(C::PopupForwardBand));
    flags = CommandFlags(IntersectionSelected());
    EXPECT_FALSE(flags.visible(C::PopupReverseQueue));
    EXPECT_FALSE(flags.visible(C::PopupReverseFlow));
    EXPECT_TRUE(flags.visible(C::PopupReverseBand));
}

// The command each shared key reaches, by context.
struct KeyCase
{
    const char *Name;
    std::function<TCommandSnapshot()> Make;
    std::map<std::string, C> Owners;
};

class KeyContexts : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyContexts, EachKeyReachesOneCommand)
{
    const KeyCase &c = GetParam();
    // All commands reached by each key are gathered first, so a key bound twice shows up as a list
    // longer than one.
    std::map<std::string, std::vector<C>> reached;
    for (const auto &[key, command] : BoundKeys(CommandFlags(c.Make())))
        reached[std::string(key)].push_back(command);
    for (const auto &[key, commands] : reached)
        EXPECT_EQ(commands.size(), 1u) << key;
    for (const auto &[key, command] : c.Owners) {
        // ASSERT stops before reached[key] would insert an empty list whose front() would then be
        // read.
        ASSERT_EQ(reached.count(key), 1u) << key;
        EXPECT_EQ(reached[key].front(), command) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, KeyContexts,
    ::testing::Values(
        KeyCase {"NoDocument", NoDocument, {{"Ctrl+O", C::FileOpen}, {"Ctrl+N", C::FileNew}}},
        KeyCase {"TimeSpaceWithFocus",
                 [] {
                     TCommandSnapshot s = IntersectionSelected();
                     s.DiagramFocus = true;
                     s.UndoAvailable = true;
                     s.ClipboardText = true;
                     return s;
                 },
                 {{"Ctrl+O", C::PopupOffsetReference},
                  {"Ctrl+F", C::PopupForwardBand},
                  {"Ctrl+R", C::PopupReverseBand},
                  {"Ctrl+L", C::PopupCycleLength},
                  {"Ctrl+P", C::PopupPhaseSequence},
                  {"Ctrl+T", C::EditToggleDgmType},
                  {"Ctrl+Z", C::EditUndo},
                  {"Ctrl+V", C::EditPaste}}},
        KeyCase {"SelectedButFocusElsewhere", IntersectionSelected, {{"Ctrl+O", C::FileOpen}}},
        KeyCase {"PlatoonProgression",
                 PlatoonProgression,
                 {{"Ctrl+F", C::PopupForwardQueue}, {"Ctrl+R", C::PopupReverseQueue}}},
        KeyCase {"PopupOpen",
                 [] {
                     TCommandSnapshot s = IntersectionSelected();
                     s.DiagramFocus = true;
                     s.PopupOpen = true;
                     return s;
                 },
                 {{"Ctrl+O", C::FileOpen}}},
        KeyCase {"AnnotationEditor",
                 [] {
                     TCommandSnapshot s = AnnotationEditing();
                     s.Editor.CanPaste = true;
                     s.ClipboardText = true;
                     return s;
                 },
                 {{"Ctrl+Z", C::EditUndoText},
                  {"Ctrl+V", C::EditPasteText},
                  {"Ctrl+X", C::EditCutText},
                  {"Ctrl+C", C::EditCopyText}}},
        KeyCase {"AnnotationEditorWithoutFocus",
                 [] {
                     TCommandSnapshot s = AnnotationEditing();
                     s.Editor.Focused = false;
                     s.ClipboardText = true;
                     return s;
                 },
                 {{"Ctrl+Z", C::EditUndo}, {"Ctrl+V", C::EditPaste}}}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.Name); });

// Over every mix of the states that decide the shared keys, no key is bound
// to two enabled commands, and a key that an enabled command claims is bound.
TEST(KeyContexts, NoMixBindsAKeyTwice)
{
    // Nine independent bits give 512 mixes. For example, bits = 5 (binary 101) selects an
    // intersection, keeps time-space, gives the diagram focus and leaves the editor hidden with no
    // popup.
    for (int bits = 0; bits < (1 << 9); ++bits) {
        TCommandSnapshot s = Arteries();
        const auto bit = [bits](int i) {
            return (bits >> i & 1) != 0;
        };
        s.DiagramIntersection = s.IntersectionSelected = bit(0);
        s.DiagramType = bit(1) ? DtPlatoonProgression : DtTimeSpace;
        s.DiagramFocus = bit(2);
        s.Editor.Visible = bit(3);
        // Focus needs visibility, so a hidden editor is never treated as focused.
        s.Editor.Focused = bit(3) && bit(4);
        s.Editor.CanUndo = s.Editor.CanPaste = s.Editor.HasSelection = bit(5);
        s.PopupOpen = bit(6);
        s.UndoAvailable = s.ClipboardText = bit(7);
        s.FirstInDirection = {bit(8), false};
        const TCommandFlags flags = CommandFlags(s);
        // insert returns false for a key that is already bound, which reports the key bound twice
        // in that mix.
        std::set<std::string_view> bound;
        for (const auto &[key, command] : BoundKeys(flags))
            EXPECT_TRUE(bound.insert(key).second) << key << " twice in mix " << bits;
        for (const TCommandEntry &entry : CommandTable())
            for (std::string_view key : CommandKeys(entry))
                if (flags.enabled(entry.Id) && entry.Claim == TKeyClaim::Always) {
                    EXPECT_TRUE(bound.count(key)) << key << " unbound in mix " << bits;
                }
    }
}

TEST(CommandTable, NamesAreUniqueAndFound)
{
    std::set<std::string_view> names;
    for (const TCommandEntry &entry : CommandTable()) {
        // Each name appears once, has a caption and status tip, and is found again by
        // CommandByName.
        EXPECT_TRUE(names.insert(entry.Name).second) << entry.Name;
        EXPECT_FALSE(entry.Caption.empty()) << entry.Name;
        EXPECT_FALSE(entry.StatusTip.empty()) << entry.Name;
        EXPECT_EQ(CommandByName(entry.Name), entry.Id);
    }
    EXPECT_EQ(CommandByName("NoSuchCommand"), std::nullopt);
    // A command may carry several keys; Zoom In has two, returned in table order.
    EXPECT_EQ(CommandKeys(CommandEntry(C::ViewZoomIn)),
              (std::vector<std::string_view> {"Ctrl++", "Ctrl+="}));
}

} // namespace
} // namespace korva::test
