/*
 * Tests the annotation edits on an artery against an undo test document. Adding, deleting and
 * changing an annotation each record one undo entry with its own caption and set the network's
 * Modified flag. Undoing the entry restores the serialized network byte for byte. An out-of-range
 * index, or an edit that leaves the annotation equal, records nothing and leaves Modified clear.
 * Passing nullptr as the undo list lets set-up code add annotations without recording them.
 */
#include "model/AnnotationEdits.h"

#include "UndoTestDocument.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Every field except Time is fixed, so two notes built here compare equal exactly when their times
// match. The tests use it both to add annotations and to check what was stored.
TDiagramAnnotation Note(float time)
{
    TDiagramAnnotation note;
    note.Distance = 250.0f;
    note.Time = time;
    note.Width = 1440;
    note.Height = 720;
    note.RichText = "{\\rtf1 note}";
    return note;
}

TEST(AnnotationEdits, AddingIsOneUndoableEntry)
{
    TUndoDocument d;
    // Stream serializes the whole network, so comparing its bytes after undo also proves that
    // nothing outside the annotation list was left changed.
    const std::vector<std::uint8_t> before = Stream(d.Network);
    const std::size_t count = d.artery(2).Annotations.size();
    // Cleared first so that the check below proves AddAnnotation itself set the flag.
    d.Network.Modified = false;
    // The returned index equals the old count because the new annotation is appended at the end.
    EXPECT_EQ(AddAnnotation(d.Network, d.artery(2), Note(30.0f), &d.List), count);
    EXPECT_EQ(d.artery(2).Annotations.back(), Note(30.0f));
    EXPECT_TRUE(d.Network.Modified);
    EXPECT_EQ(d.Notices.UndoCaptions.back(), "&Undo New Annotation");
    d.List.UndoLast();
    EXPECT_EQ(Stream(d.Network), before);
}

TEST(AnnotationEdits, DeletedAnnotationReturnsInItsPlace)
{
    TUndoDocument d;
    TDiagramArterial &artery = d.artery(1);
    // With a null list these set-up adds record nothing, so the single UndoLast below reverses
    // only the delete.
    AddAnnotation(d.Network, artery, Note(10.0f), nullptr);
    AddAnnotation(d.Network, artery, Note(20.0f), nullptr);
    const std::vector<TDiagramAnnotation> notes = artery.Annotations;
    ASSERT_GE(notes.size(), 2u);
    const std::vector<std::uint8_t> before = Stream(d.Network);

    // Deletes the second-last annotation (the 10 s note), so the last one shifts down and undo has
    // to reinsert the deleted note before it rather than at the end.
    ASSERT_TRUE(DeleteAnnotation(d.Network, artery, notes.size() - 2, &d.List));
    EXPECT_EQ(artery.Annotations.size(), notes.size() - 1);
    EXPECT_EQ(artery.Annotations.back(), Note(20.0f));
    EXPECT_EQ(d.Notices.UndoCaptions.back(), "&Undo Annotation Delete");
    d.List.UndoLast();
    EXPECT_EQ(artery.Annotations, notes);
    EXPECT_EQ(Stream(d.Network), before);
}

TEST(AnnotationEdits, DeletingOrChangingNothingRecordsNothing)
{
    TUndoDocument d;
    AddAnnotation(d.Network, d.artery(1), Note(10.0f), nullptr);
    d.Network.Modified = false;
    const std::size_t captions = d.Notices.UndoCaptions.size();
    // Index 99 is past the end of the list, so both the delete and the edit report false.
    EXPECT_FALSE(DeleteAnnotation(d.Network, d.artery(1), 99, &d.List));
    EXPECT_FALSE(EditAnnotation(d.Network, d.artery(1), 99, Note(20.0f), &d.List));
    const std::size_t last = d.artery(1).Annotations.size() - 1;
    // Replacing the last annotation with an equal note is not a change and is refused.
    EXPECT_FALSE(EditAnnotation(d.Network, d.artery(1), last, Note(10.0f), &d.List));
    EXPECT_EQ(d.Notices.UndoCaptions.size(), captions);
    EXPECT_FALSE(d.Network.Modified);
}

TEST(AnnotationEdits, AChangeIsUndoneToTheStateBeforeIt)
{
    TUndoDocument d;
    TDiagramArterial &artery = d.artery(1);
    AddAnnotation(d.Network, artery, Note(10.0f), nullptr);
    const std::vector<std::uint8_t> before = Stream(d.Network);
    TDiagramAnnotation changed = Note(15.0f);
    changed.RichText = "{\\rtf1 changed}";
    // Transparent is changed as well, so undo must restore more than the time and the text.
    changed.Transparent = 1;
    ASSERT_TRUE(EditAnnotation(d.Network, artery, artery.Annotations.size() - 1, changed, &d.List));
    EXPECT_EQ(artery.Annotations.back(), changed);
    EXPECT_TRUE(d.Network.Modified);
    EXPECT_EQ(d.Notices.UndoCaptions.back(), "&Undo Annotation Change");
    d.List.UndoLast();
    EXPECT_EQ(artery.Annotations.back(), Note(10.0f));
    EXPECT_EQ(Stream(d.Network), before);
}

} // namespace
} // namespace korva::test
