// Annotations edited in place in a diagram window: creating one at the last
// click, keeping an unchanged one as it was, deleting one left empty, moving
// one, and the editor's own keys, popup and pasted rich text.

#include "MainWindowTestUtil.h"
#include "app/AnnotationEditor.h"
#include "app/DiagramSurface.h"
#include "edit/UndoList.h"
#include "views/AnnotationPlace.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

namespace korva::test {
namespace {

// Fixture: the Main Street example at 100% zoom, painted once so screen positions can be computed.
// It holds two annotations, copied to original so tests can compare against them as loaded.
class DiagramAnnotation : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        show();
        open(example(QStringLiteral("Main Street.Dgm")));
        diagram = form(0);
        ASSERT_NE(diagram, nullptr);
        diagram->ApplyZoomIndex(ZoomIndexFor(100, false));
        diagram->surface()->grab(); // paints, so the geometry is known
        ASSERT_EQ(notes().size(), 2u);
        original = notes();
    }

    std::vector<TDiagramAnnotation> &notes() const { return diagram->artery().Annotations; }
    const TDiagramGeometry &geometry() const { return diagram->surface()->geometry(); }
    // The note's rectangle on screen under the current geometry, including the shift the artery
    // and preferences apply to annotations. This matches where clicks must land.
    QRect box(std::size_t i) const
    {
        return ScreenRect(notes()[i], geometry(),
                          AnnotationShift(diagram->artery(), window->preferences(), geometry()));
    }
    // Press and release go to the surface synchronously. The press carries the button in its
    // button state and the release carries none, as a real click does.
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent down(QEvent::MouseButtonPress, at, diagram->surface()->mapToGlobal(at), button,
                         button, Qt::NoModifier);
        QApplication::sendEvent(diagram->surface(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, diagram->surface()->mapToGlobal(at), button,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(diagram->surface(), &up);
    }
    // An empty point of the plot, away from the notes and intersections.
    QPoint empty() const
    {
        const TDiagramGeometry &g = geometry();
        // Midway between the second and third intersections and 3 pixels above the plot's bottom.
        // Clicking here ends editing without selecting anything else.
        return {(g.IntersectionX[1] + g.IntersectionX[2]) / 2, g.Plot.bottom() - 3};
    }
    TAnnotationEditor *editor() const { return diagram->annotationEditor(); }

    TDiagramForm *diagram = nullptr;
    std::vector<TDiagramAnnotation> original;
};

TEST_F(DiagramAnnotation, ANewNoteIsAnInchByHalfAnInchAtTheClickAndKeepsItsText)
{
    // The right click records where the note will go; CreateAnnotationAtClick then uses that
    // point.
    const QPoint at = empty() - QPoint(0, 200);
    press(at, Qt::RightButton);
    ASSERT_TRUE(diagram->canCreateAnnotation());
    diagram->CreateAnnotationAtClick();
    ASSERT_EQ(notes().size(), 3u);
    EXPECT_EQ(window->undoList().newest()->Caption(), "New Annotation");
    EXPECT_EQ(diagram->artery().SelectionState, SSAnnotation);
    EXPECT_EQ(diagram->editedAnnotation(), 2);
    const int f = TAnnotationEditor::frameWidth();
    EXPECT_TRUE(editor()->isVisible());
    // One inch by half an inch comes from the geometry's pixels per inch at 100% zoom. The editor
    // is larger by the frame width on every side.
    EXPECT_EQ(box(2), QRect(at, QSize(qRound(geometry().PpiX), qRound(geometry().PpiY / 2))));
    EXPECT_EQ(editor()->geometry(), box(2).adjusted(-f, -f, f, f));

    QTest::keyClicks(editor(), QStringLiteral("Queue spills back"));
    // Clicking away commits the typed text. Together with creation this gives two undo entries.
    press(empty());
    EXPECT_EQ(diagram->artery().SelectionState, SSNothing);
    EXPECT_FALSE(editor()->isVisible());
    ASSERT_EQ(notes().size(), 3u);
    EXPECT_NE(notes()[2].RichText.find("Queue spills back"), std::string::npos);
    EXPECT_EQ(box(2).topLeft(), at);
    EXPECT_EQ(window->undoList().newest()->Caption(), "Annotation Change");
    EXPECT_EQ(window->undoList().size(), 2u);
}

TEST_F(DiagramAnnotation, ClickingANoteAndLeavingItUnchangedChangesNothing)
{
    // Modified is cleared first so that any change from the click would be seen.
    window->document().Modified = false;
    press(box(0).center());
    EXPECT_EQ(diagram->artery().SelectionState, SSAnnotation);
    EXPECT_EQ(diagram->editedAnnotation(), 0);
    EXPECT_TRUE(editor()->toPlainText().startsWith(QStringLiteral("PM peak plan")));
    press(empty());
    EXPECT_EQ(diagram->editedAnnotation(), -1);
    EXPECT_EQ(notes(), original);
    EXPECT_TRUE(window->undoList().empty());
    EXPECT_FALSE(window->document().Modified);
}

TEST_F(DiagramAnnotation, ANoteLeftWithoutTextIsDeletedAndUndoBringsItBack)
{
    press(box(1).center());
    ASSERT_EQ(diagram->editedAnnotation(), 1);
    // Select all and Delete leave the editor empty. Leaving it then deletes the note, and the
    // remaining note is the first one, unchanged.
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_Delete);
    press(empty());
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0], original[0]);
    ASSERT_EQ(window->undoList().size(), 1u);
    EXPECT_EQ(window->undoList().newest()->Caption(), "Annotation Delete");
    window->undoList().UndoLast();
    EXPECT_EQ(notes(), original);
}

TEST_F(DiagramAnnotation, MovingTheEditorMovesTheNoteButKeepsItsSizeAndBytes)
{
    press(box(0).center());
    // Moving the editor 30 pixels right and 12 down moves the note: Distance grows by 30 pixels'
    // worth and Time falls by 12. The half-pixel tolerance allows for rounding.
    editor()->move(editor()->pos() + QPoint(30, 12));
    press(empty());
    const TDiagramGeometry &g = geometry();
    EXPECT_NEAR(notes()[0].Distance - original[0].Distance, 30 * g.DistancePerPixel,
                g.DistancePerPixel / 2);
    EXPECT_NEAR(notes()[0].Time - original[0].Time, -12 * g.SecondsPerPixel, g.SecondsPerPixel / 2);
    EXPECT_EQ(notes()[0].Width, original[0].Width);
    EXPECT_EQ(notes()[0].Height, original[0].Height);
    EXPECT_EQ(notes()[0].RichText, original[0].RichText);
    EXPECT_EQ(window->undoList().newest()->Caption(), "Annotation Change");
}

TEST_F(DiagramAnnotation, TheEditorKeepsItsKeysAndItsPopupFollowsIt)
{
    press(box(1).center());
    // The popup's actions are found by object name. Before any typing there is no selection to cut
    // and nothing to undo.
    QMenu *popup = editor()->popup();
    const auto action = [popup](const char *name) {
        return popup->findChild<QAction *>(QLatin1String(name));
    };
    ASSERT_NE(action("EditCutText"), nullptr);
    EXPECT_EQ(action("EditDeleteText")->text(), QStringLiteral("&Delete Annotation"));
    EXPECT_FALSE(action("EditCutText")->isEnabled());
    EXPECT_FALSE(action("EditUndoText")->isEnabled());
    EXPECT_TRUE(action("EditTransparentAction")->isChecked());

    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor(), QStringLiteral(" today"));
    EXPECT_TRUE(editor()->toPlainText().endsWith(QStringLiteral("today")));
    // popup() is called again only to bring its actions up to date after typing; Undo Text is
    // enabled afterwards.
    editor()->popup();
    EXPECT_TRUE(action("EditUndoText")->isEnabled());
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // A copy from the editor puts rich text on the clipboard under text/rtf.
    EXPECT_TRUE(copied->data(QStringLiteral("text/rtf")).contains("today"));
    // Ten editor undos go past every typed step and back to the note's own text. They never touch
    // the document's undo list, so the notes still equal original.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("School zone: 20 mph 7-9 am"));
    EXPECT_TRUE(window->undoList().empty());
    EXPECT_EQ(notes(), original);
}

TEST_F(DiagramAnnotation, PastedRichTextIsReadAsRtf)
{
    press(box(1).center());
    auto *data = new QMimeData;
    // Rich text offered only as RTF, with "Bold" in bold and " plain" not.
    data->setData(QStringLiteral("text/rtf"),
                  "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24\\b Bold\\b0  plain}");
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(editor()->toPlainText().startsWith(QStringLiteral("Bold plain")));
    QTextCursor cursor(editor()->document());
    // Position 2 lies inside "Bold", so the bold format there shows the RTF was read and not
    // pasted as plain text.
    cursor.setPosition(2);
    EXPECT_TRUE(cursor.charFormat().font().bold());
    press(empty());
    EXPECT_NE(notes()[1].RichText.find("\\b Bold"), std::string::npos) << notes()[1].RichText;
    EXPECT_FALSE(window->undoList().empty());
}

TEST_F(DiagramAnnotation, TheChosenFontGoesToTheSelectionAtTrueSize)
{
    // At 200% zoom the editor shows the chosen 14 pt font at 28 pt.
    diagram->ApplyZoomIndex(ZoomIndexFor(200, false));
    diagram->surface()->grab();
    press(box(1).center());
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    QFont font(QStringLiteral("Times New Roman"), 14);
    font.setBold(true);
    diagram->applyAnnotationFont(font);
    EXPECT_DOUBLE_EQ(editor()->textCursor().charFormat().fontPointSize(), 28.0);
    press(empty());
    const std::string &rtf = notes()[1].RichText;
    EXPECT_NE(rtf.find("Times New Roman"), std::string::npos) << rtf;
    // The stored RTF keeps the true size. RTF sizes are in half-points, so 14 pt is written as
    // \fs28.
    EXPECT_NE(rtf.find("\\fs28"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\b"), std::string::npos) << rtf;
    EXPECT_EQ(notes()[1].Width, original[1].Width);
}

TEST_F(DiagramAnnotation, DeletingFromThePopupAndNoNotesOnTimeLocation)
{
    press(box(0).center());
    diagram->DeleteSelectedAnnotation();
    EXPECT_EQ(notes().size(), 1u);
    EXPECT_EQ(diagram->artery().SelectionState, SSNothing);
    EXPECT_EQ(window->undoList().newest()->Caption(), "Annotation Delete");

    // On a time-location diagram no note can be created, and CreateAnnotationAtClick adds nothing.
    diagram->artery().DiagramParms.DiagramType = DtTimeLocation;
    EXPECT_FALSE(diagram->canCreateAnnotation());
    diagram->CreateAnnotationAtClick();
    EXPECT_EQ(notes().size(), 1u);
}

} // namespace
} // namespace korva::test
