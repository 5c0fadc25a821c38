#include "model/AnnotationEdits.h"

#include "UndoTestDocument.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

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
    const std::vector<std::uint8_t> before = Stream(d.Network);
    const std::size_t count = d.artery(2).Annotations.size();
    d.Network.Modified = false;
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
    AddAnnotation(d.Network, artery, Note(10.0f), nullptr);
    AddAnnotation(d.Network, artery, Note(20.0f), nullptr);
    const std::vector<TDiagramAnnotation> notes = artery.Annotations;
    ASSERT_GE(notes.size(), 2u);
    const std::vector<std::uint8_t> before = Stream(d.Network);

    ASSERT_TRUE(DeleteAnnotation(d.Network, artery, notes.size() - 2, &d.List));
    EXPECT_EQ(artery.Annotations.size(), notes.size() - 1);
    EXPECT_EQ(artery.Annotations.back(), Note(20.0f));
    EXPECT_EQ(d.Notices.UndoCaptions.back(), "&Undo Annotation Delete");
    d.List.UndoLast();
    EXPECT_EQ(artery.Annotations, notes);
    EXPECT_EQ(Stream(d.Network), before);
}

TEST(AnnotationEdits, DeletingNothingRecordsNothing)
{
    TUndoDocument d;
    const std::size_t captions = d.Notices.UndoCaptions.size();
    EXPECT_FALSE(DeleteAnnotation(d.Network, d.artery(1), 99, &d.List));
    EXPECT_EQ(d.Notices.UndoCaptions.size(), captions);
}

} // namespace
} // namespace korva::test
