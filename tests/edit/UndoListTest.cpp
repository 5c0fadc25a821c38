#include "UndoTestDocument.h"
#include "model/ArteryLists.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// A change the list can take back: a drag of an intersection in the
// network view.
void Drag(TUndoDocument &d, float x)
{
    d.record(TUndoKind::NetworkMove, 1, 1);
    d.at(1, 1).X = x;
    d.Network.Modified = true;
}

TEST(UndoCommand, ShowsTheNewestCaption)
{
    TUndoDocument d;
    EXPECT_EQ(d.List.CommandText(), "&Undo ");
    d.List.Clear();
    EXPECT_EQ(d.Notices.UndoCaptions.back(), "&Undo ");
    EXPECT_FALSE(d.Notices.UndoEnabled.back());

    d.record(TUndoKind::PhaseSequence, 1, 2, 0);
    EXPECT_EQ(d.Notices.UndoCaptions.back(), "&Undo Phase Sequence Change");
    EXPECT_TRUE(d.Notices.UndoEnabled.back());
    d.record(TUndoKind::EditMovement);
    EXPECT_EQ(d.Notices.UndoCaptions.back(), "&Undo Phase && Movement Change");

    d.List.UndoLast();
    EXPECT_EQ(d.Notices.UndoCaptions.back(), "&Undo Phase Sequence Change");
    d.List.UndoLast();
    EXPECT_EQ(d.Notices.UndoCaptions.back(), "&Undo ");
    EXPECT_FALSE(d.Notices.UndoEnabled.back());
    // Nothing to take back: only the command is refreshed.
    const std::vector<std::uint8_t> before = Stream(d.Network);
    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before);
}

// One change taken back: the document is as saved exactly when it was
// saved before the change (and then counts as exported again, too).
TEST(UndoSavedFlag, OneChangeTakenBackReturnsToTheSavedState)
{
    for (const bool saved : {true, false}) {
        TUndoDocument d;
        d.Network.Modified = !saved;
        Drag(d, 1.0f);
        EXPECT_EQ(d.List.BottomSaved(), saved);
        d.List.UndoLast();
        EXPECT_EQ(d.Network.Modified, !saved);
        EXPECT_EQ(d.Network.AAPExported, saved);
    }
}

TEST(UndoSavedFlag, TheSixtyFifthEntryPushesOutTheOldest)
{
    TUndoDocument d;
    for (int i = 1; i <= 65; ++i)
        Drag(d, static_cast<float>(i));
    EXPECT_EQ(d.List.size(), 64u);
    EXPECT_FALSE(d.List.BottomSaved());
    for (int i = 0; i < 64; ++i)
        d.List.UndoLast();
    EXPECT_TRUE(d.List.empty());
    // The first drag is still there: the document is not as saved.
    EXPECT_EQ(d.at(1, 1).X, 1.0f);
    EXPECT_TRUE(d.Network.Modified);
    EXPECT_FALSE(d.Network.AAPExported);
}

// Saving in the current version clears the bottom-saved flag first; saving
// in an older version leaves it.
TEST(UndoSavedFlag, SavedAfterTheChangeThenTakenBack)
{
    for (const bool current : {true, false}) {
        TUndoDocument d;
        Drag(d, 5.0f);
        if (current)
            d.List.SetBottomSaved(false);
        d.Network.Modified = false; // saved
        d.List.UndoLast();
        EXPECT_EQ(d.Network.Modified, current) << "saved in the current version: " << current;
    }
}

TEST(UndoSavedFlag, AnEntryWhoseTargetIsGoneLeavesTheDocumentChanged)
{
    TUndoDocument d;
    d.record(TUndoKind::RenameDiagram, 3);
    d.artery(3).ArterialParms.DiagramName = "Gone soon";
    ASSERT_TRUE(DeleteArtery(d.Network, 3));
    d.List.UndoLast();
    EXPECT_TRUE(d.List.empty());
    EXPECT_TRUE(d.Network.Modified);
    EXPECT_EQ(ArteryCount(d.Network), 2);
}

TEST(UndoSavedFlag, ClearEmptiesTheList)
{
    TUndoDocument d;
    Drag(d, 2.0f);
    Drag(d, 3.0f);
    d.List.Clear();
    EXPECT_TRUE(d.List.empty());
    d.List.UndoLast();
    EXPECT_EQ(d.at(1, 1).X, 3.0f);
}

} // namespace
} // namespace korva::test
