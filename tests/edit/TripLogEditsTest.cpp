/*
 * Tests trip-log edits on four logs named in the fixture. Renames trim names to 63 characters and
 * refuse exact repeats. Check commands pick either the selection or every log. Type changes report
 * a common type only when all chosen logs share it. Property edits apply and record only when
 * something differs. The fixture's observer collects the index passed to each change notice, so
 * tests can check which logs were reported.
 */
#include "edit/TripLogEdits.h"

#include "edit/UndoList.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

struct TNotices : TDocumentObserver
{
    // Appends each reported index in call order. The boolean is ignored.
    void NotifyTripLogChanged(int index, bool) override { Changed.push_back(index); }
    std::vector<int> Changed;
};

class TripLogEdits : public ::testing::Test
{
protected:
    // Members initialise in declaration order, so `Network`, `Prefs` and `Notices` already exist
    // when `Undo` takes references to them.
    TripLogEdits()
        : Undo(TUndoContext {Network, Prefs, nullptr, &Notices})
    {
        for (const char *name : {"North", "South", "East", "West"}) {
            auto log = std::make_unique<TTripLog>();
            log->Header.Name = name;
            Network.TripLogs.append(std::move(log));
        }
    }
    TTripLogHeader &Header(int i)
    {
        return Network.TripLogs.at(static_cast<std::size_t>(i)).Header;
    }
    std::vector<int> Visible()
    {
        std::vector<int> visible;
        for (int i = 0; i < 4; ++i)
            visible.push_back(Header(i).Visible);
        return visible;
    }

    TNetwork Network;
    TPreferences Prefs;
    TNotices Notices;
    TUndoList Undo;
};

TEST_F(TripLogEdits, RenamesKeepSixtyThreeCharactersAndCaseOnlyChangesApply)
{
    // An identical name is refused with no entry and no Modified flag. The case-only change below
    // applies.
    EXPECT_FALSE(RenameTripLog(Network, 0, "North", &Undo, Notices));
    EXPECT_TRUE(Undo.empty());
    EXPECT_FALSE(Network.Modified);
    EXPECT_TRUE(RenameTripLog(Network, 0, "NORTH", &Undo, Notices));
    EXPECT_EQ(Header(0).Name, "NORTH");
    // An 80-character name is trimmed to its first 63 characters.
    EXPECT_TRUE(RenameTripLog(Network, 1, std::string(80, 'x'), &Undo, Notices));
    EXPECT_EQ(Header(1).Name, std::string(63, 'x'));
    EXPECT_TRUE(Network.Modified);
    // Only the two applied renames sent notices. The refused one sent none.
    EXPECT_EQ(Notices.Changed, (std::vector<int> {0, 1}));
    Undo.UndoLast();
    Undo.UndoLast();
    EXPECT_EQ(Header(0).Name, "North");
    EXPECT_EQ(Header(1).Name, "South");
    // Index 4 is past the four logs, so the rename is refused.
    EXPECT_FALSE(RenameTripLog(Network, 4, "None", &Undo, Notices));
}

TEST_F(TripLogEdits, CheckCommandsActOnTheSelectionOrOnAll)
{
    Header(1).Visible = 0;
    // A selection of one log, or of none, widens to all four logs.
    EXPECT_EQ(CheckCommandLogs(Network, {2}), (std::vector<int> {0, 1, 2, 3}));
    EXPECT_EQ(CheckCommandLogs(Network, {}), (std::vector<int> {0, 1, 2, 3}));
    // The two-log selection is kept. Toggling logs 1 and 3 turns {1,0,1,1} into {1,1,1,0}.
    SetTripLogsVisible(Network, CheckCommandLogs(Network, {1, 3}), TVisibleEdit::Toggle, Notices);
    EXPECT_EQ(Visible(), (std::vector<int> {1, 1, 1, 0}));
    SetTripLogsVisible(Network, CheckCommandLogs(Network, {0}), TVisibleEdit::Uncheck, Notices);
    EXPECT_EQ(Visible(), (std::vector<int> {0, 0, 0, 0}));
    SetTripLogsVisible(Network, {2}, TVisibleEdit::Check, Notices);
    EXPECT_EQ(Visible(), (std::vector<int> {0, 0, 1, 0}));
    EXPECT_TRUE(Network.Modified);
}

TEST_F(TripLogEdits, TypesAndTheirCommonMark)
{
    SetTripLogsType(Network, {1, 2}, TripAfter, Notices);
    // The common type holds only when every listed log shares it. Mixed or empty lists give
    // `nullopt`.
    EXPECT_EQ(CommonTripLogType(Network, {1, 2}), TripAfter);
    EXPECT_EQ(CommonTripLogType(Network, {0, 1}), std::nullopt);
    EXPECT_EQ(CommonTripLogType(Network, {}), std::nullopt);
    // A type outside the known set changes nothing and sends no notice, so `Changed` still lists
    // only 1 and 2.
    SetTripLogsType(Network, {0}, 3, Notices); // no such type
    EXPECT_EQ(Header(0).Type, TripNeither);
    EXPECT_EQ(Notices.Changed, (std::vector<int> {1, 2}));
}

TEST_F(TripLogEdits, PropertiesApplyOnlyWhatChanged)
{
    TTripLogHeader edited = Header(2);
    // An unchanged copy of the header is refused and records nothing.
    EXPECT_FALSE(ApplyTripLogProperties(Network, 2, edited, &Undo, Notices));
    EXPECT_TRUE(Undo.empty());
    edited.TimeShift = -1.5f;
    edited.CustomColor = 1;
    edited.Color = 0x0000FF;
    edited.Name = std::string(70, 'q');
    // All four fields go in one entry, so a single undo below restores both the name and
    // `CustomColor`.
    EXPECT_TRUE(ApplyTripLogProperties(Network, 2, edited, &Undo, Notices));
    EXPECT_EQ(Header(2).Name.size(), 63u);
    EXPECT_EQ(Header(2).TimeShift, -1.5f);
    Undo.UndoLast();
    EXPECT_EQ(Header(2).Name, "East");
    EXPECT_EQ(Header(2).CustomColor, 0);
}

} // namespace
} // namespace korva
