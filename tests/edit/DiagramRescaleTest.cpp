/*
 * Tests RescaleToSelection, which sets an artery's horizontal scale so that a chosen run of
 * intersections fills the usable width of the page. It also shifts the first intersection so that
 * the run starts at the left margin, marks the layout changed and records a "Zoom Scale" undo
 * entry. A locked scale asks first, and when scales are synchronised the other arteries follow and
 * are restored by the same undo. The fixture turns off split labels, the standard scale and both
 * synchronisations so that only the chosen artery changes.
 */
#include "edit/DiagramRescale.h"

#include "UndoTestDocument.h"

#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Artery 1 with intersections at 0, 400, 1000 and 1200 feet, 9 inches wide
// with side margins of 0.075 inch: 8.85 inches to fill.
class DiagramRescale : public ::testing::Test
{
protected:
    static constexpr double Usable = 8.85;
    static constexpr double Margin = 0.075;

    DiagramRescale()
    {
        doc.Prefs.Layout.ShowSplits = false;
        doc.Prefs.Layout.StandardHScale = false;
        doc.Network.Parameters.SyncHScales = false;
        doc.Network.Parameters.SyncVScales = false;
        TDiagramArterial &a = artery();
        a.DiagramParms.Width = 9.0f;
        a.DiagramParms.HScale = 300.0f;
        a.DiagramParms.AutoHScale = true;
        // The first value is the artery's position, which is the 0.075-inch margin at 300 ft per
        // inch. The rest are the links, giving positions 0, 400, 1000 and 1200 ft.
        const float distances[] = {22.5f, 400.0f, 600.0f, 200.0f};
        for (std::size_t i = 0; i < 4; ++i)
            a.intersections()[i]->Distance = distances[i];
        doc.Network.Modified = false;
    }
    TDiagramArterial &artery() { return doc.artery(1); }
    float first() { return artery().intersections().front()->Distance; }
    bool rescale(int from, int to)
    {
        // from and to are intersection indices of the selection; -1 means nothing is selected.
        return RescaleToSelection(doc.Network, artery(), doc.Prefs, doc.Prompter, from, to,
                                  &doc.List);
    }

    TUndoDocument doc;
};

TEST_F(DiagramRescale, TheListedSpanFillsTheWidthWithItsStartAtTheMargin)
{
    const struct
    {
        const char *what;
        int from, to;
        double span, start;
    } cases[] = {
        {"two listed", 1, 2, 600.0, 400.0},
        {"one listed spans its neighbours", 1, 1, 1000.0, 0.0},
        {"the last one listed", 3, 3, 200.0, 1000.0},
        {"the first one listed", 0, 0, 400.0, 0.0},
        {"none listed fits the artery", -1, -1, 1200.0, 0.0},
    };
    for (const auto &c : cases) {
        // Every case starts again from the fixture's scale, position and clear flags.
        artery().DiagramParms.HScale = 300.0f;
        artery().LayoutChanged = false;
        doc.Network.Modified = false;
        artery().intersections().front()->Distance = 22.5f;
        const std::size_t entries = doc.List.size();
        ASSERT_TRUE(rescale(c.from, c.to)) << c.what;
        // For intersections 1 to 2 the span is 1000 - 400 = 600 ft, so the scale is 600 / 8.85 ≈
        // 67.8 ft per inch. The first intersection moves to 0.075 × 67.8 - 400 ≈ -394.9 so that
        // position 400 lands on the margin.
        const float scale = static_cast<float>(c.span / Usable);
        EXPECT_FLOAT_EQ(artery().DiagramParms.HScale, scale) << c.what;
        EXPECT_NEAR(first(), Margin * scale - c.start, 1e-3) << c.what;
        EXPECT_TRUE(artery().LayoutChanged) << c.what;
        EXPECT_TRUE(doc.Network.Modified) << c.what;
        EXPECT_EQ(doc.List.size(), entries + 1) << c.what;
        EXPECT_EQ(doc.List.newest()->Caption(), "Zoom Scale") << c.what;
    }
    EXPECT_TRUE(doc.Prompter.Asked.empty());
}

TEST_F(DiagramRescale, ALockedScaleAsksFirst)
{
    artery().DiagramParms.AutoHScale = false;
    // The first call takes No and the second takes Yes.
    doc.Prompter.Answers = {TAnswer::No, TAnswer::Yes};
    EXPECT_FALSE(rescale(1, 2));
    EXPECT_EQ(artery().DiagramParms.HScale, 300.0f);
    EXPECT_TRUE(doc.List.empty());
    EXPECT_FALSE(doc.Network.Modified);
    ASSERT_EQ(doc.Prompter.Asked.size(), 1u);
    EXPECT_EQ(doc.Prompter.Asked[0].Text,
              "The Horizontal Scale is currently locked.\r\nWould you like rescale the diagram "
              "anyway?");
    EXPECT_EQ(doc.Prompter.Asked[0].Buttons, unsigned(BtnYes | BtnNo));

    // Answered Yes, the rescale goes ahead despite the lock.
    EXPECT_TRUE(rescale(1, 2));
    EXPECT_FLOAT_EQ(artery().DiagramParms.HScale, static_cast<float>(600.0 / Usable));
}

TEST_F(DiagramRescale, NoSpanOrNoRoomChangesNothing)
{
    // A zero link makes intersections 1 and 2 coincide, so there is no span to fill.
    artery().intersections()[2]->Distance = 0.0f;
    EXPECT_FALSE(rescale(1, 2));
    artery().intersections()[2]->Distance = 600.0f;
    artery().DiagramParms.Width = 0.1f; // narrower than its two side margins
    EXPECT_FALSE(rescale(1, 2));
    // Neither refused call changes the scale, the position, the undo list or Modified.
    EXPECT_EQ(artery().DiagramParms.HScale, 300.0f);
    EXPECT_FLOAT_EQ(first(), 22.5f);
    EXPECT_TRUE(doc.List.empty());
    EXPECT_FALSE(doc.Network.Modified);
}

TEST_F(DiagramRescale, SynchronisedArteriesFollowAndUndoRestoresThemAll)
{
    doc.Network.Parameters.SyncHScales = true;
    const float otherScale = doc.artery(2).DiagramParms.HScale;
    ASSERT_TRUE(rescale(1, 2));
    // The synchronised artery takes the same scale, and the single undo below restores both
    // arteries.
    EXPECT_EQ(doc.artery(2).DiagramParms.HScale, artery().DiagramParms.HScale);
    doc.List.UndoLast();
    EXPECT_EQ(artery().DiagramParms.HScale, 300.0f);
    EXPECT_FLOAT_EQ(first(), 22.5f);
    EXPECT_EQ(doc.artery(2).DiagramParms.HScale, otherScale);
}

} // namespace
} // namespace korva::test
