/*
 * Tests how a diagram wider than its paper is split into pages. RecomputePageStarts fills
 * TPageStarts with each page's start along the artery and its margin. PageCount and CurrentPage
 * read those starts together with the first intersection's position. GotoPage turns to a page by
 * moving that position and records one undo entry per move. The fixture marks the layout changed
 * before every recompute, and the tests check that the flag is cleared afterwards.
 */
#include "edit/DiagramPages.h"

#include "UndoTestDocument.h"
#include "model/Enums.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace korva::test {
namespace {

// Artery 1 of the undo document at 100 feet per inch on 9 inches with a
// side margin of 0.075 inch (no split labels): each page's length is
// 900 - 2 * 7.5 = 885 feet.
class DiagramPages : public ::testing::Test
{
protected:
    static constexpr double Margin = 7.5;
    static constexpr double Length = 885.0;

    DiagramPages()
    {
        doc.Prefs.Layout.ShowSplits = false;
        artery().DiagramParms.HScale = 100.0f;
        artery().DiagramParms.Width = 9.0f;
    }
    TDiagramArterial &artery() { return doc.artery(1); }
    // The first intersection's Distance is the artery's horizontal position on the paper; paging
    // moves it.
    float &first() { return artery().intersections().front()->Distance; }

    // The links after the first intersection; intersections are added or
    // removed to match.
    void setLinks(const std::vector<float> &links)
    {
        TDiagramArterial &a = artery();
        // Trims or pads the intersections so that there is exactly one more than there are links.
        while (a.intersections().size() > links.size() + 1)
            a.takeIntersection(a.intersections().size() - 1);
        while (a.intersections().size() < links.size() + 1)
            a.appendIntersection(std::make_unique<IntersectionLink>());
        // Placing the first intersection at the margin puts the diagram on page 0.
        first() = static_cast<float>(Margin);
        for (std::size_t i = 0; i < links.size(); ++i)
            a.intersections()[i + 1]->Distance = links[i];
    }
    bool recompute(double spacing = 0.0)
    {
        // The flag is set so that every call recomputes; the call returns true only when it also
        // moved the artery, as the shifted-artery test shows.
        artery().LayoutChanged = true;
        return RecomputePageStarts(artery(), pages, doc.Prefs, spacing);
    }

    TUndoDocument doc;
    TPageStarts pages;
};

TEST_F(DiagramPages, StartAtIntersectionsThatEndThePreviousPage)
{
    const struct
    {
        const char *what;
        std::vector<float> links;
        std::vector<double> starts;
    } cases[] = {
        {"fits", {400.0f, 400.0f}, {}},
        {"fits within a thousandth", {442.5f, 443.0f}, {}},
        {"2.5 pages", {442.5f, 442.5f, 442.5f, 442.5f, 442.5f}, {0.0, 885.0, 1770.0}},
        {"a link longer than a page", {300.0f, 2000.0f, 300.0f}, {0.0, 300.0, 1185.0, 2070.0}},
        {"a start within the margin moves", {5.0f, 1000.0f}, {5.0, 890.0}},
    };
    // With positions taken from the first intersection: 885.5 ft overruns 885 by less than a
    // thousandth and still fits. The long link puts intersections at 0, 300, 2300 and 2600, so
    // page 2 starts at the last intersection on page 1 (300). The starts then step a full page, to
    // 1185 and 2070, because no intersection falls in between.
    for (const auto &c : cases) {
        setLinks(c.links);
        EXPECT_FALSE(recompute()) << c.what;
        EXPECT_EQ(pages.Starts, c.starts) << c.what;
        EXPECT_DOUBLE_EQ(pages.Margin, Margin) << c.what;
        EXPECT_FALSE(artery().LayoutChanged) << c.what;
        // An empty Starts list still counts as one page.
        EXPECT_EQ(PageCount(pages), std::max<int>(1, static_cast<int>(c.starts.size()))) << c.what;
        EXPECT_EQ(CurrentPage(pages, artery()), 0) << c.what;
    }
}

TEST_F(DiagramPages, TimeLocationPagesAreEqualLengths)
{
    setLinks({1.0f, 1.0f, 1.0f, 1.0f});
    artery().DiagramParms.DiagramType = DtTimeLocation;
    recompute(300.0); // (5 + 1) * 300 = 1800 feet
    EXPECT_EQ(pages.Starts, (std::vector<double> {0.0, Length, 2 * Length}));
    recompute(100.0); // 600 feet fit
    EXPECT_EQ(PageCount(pages), 1);
}

TEST_F(DiagramPages, PagesOfNoLengthGiveOnePage)
{
    setLinks({400.0f, 400.0f});
    // A width of 0.1 inch is narrower than its two 0.075-inch margins. Together with the zero and
    // NaN scales below, these cases leave no page length and fall back to one page.
    artery().DiagramParms.Width = 0.1f;
    recompute();
    EXPECT_EQ(PageCount(pages), 1);
    artery().DiagramParms.Width = 9.0f;
    artery().DiagramParms.HScale = 0.0f;
    recompute();
    EXPECT_EQ(PageCount(pages), 1);
    artery().DiagramParms.HScale = std::numeric_limits<float>::quiet_NaN();
    recompute();
    EXPECT_EQ(PageCount(pages), 1);
}

TEST_F(DiagramPages, TinyPagesStopAtTheLimit)
{
    setLinks({1e6f, 1e6f});
    // Pages of about 9e-6 ft over 2e6 ft would number in the billions, so the count is capped.
    artery().DiagramParms.HScale = 1e-6f;
    recompute();
    EXPECT_EQ(PageCount(pages), MaxDiagramPages);
}

TEST_F(DiagramPages, AShiftedArteryThatFitsReturnsToItsPlace)
{
    setLinks({400.0f});
    // The shifted artery fits on one page, so recompute reports that it moved the artery back to
    // the margin.
    first() = -500.0f;
    EXPECT_TRUE(recompute());
    EXPECT_FLOAT_EQ(first(), static_cast<float>(Margin));
}

TEST_F(DiagramPages, GotoPageMovesTheFirstIntersectionAndIsUndone)
{
    setLinks({442.5f, 442.5f, 442.5f, 442.5f, 442.5f});
    recompute();
    doc.Network.Modified = false;

    EXPECT_TRUE(GotoPage(doc.Network, artery(), pages, 1, &doc.List));
    // Page 1 is reached by shifting the artery left by one page length: 7.5 - 885.
    EXPECT_FLOAT_EQ(first(), static_cast<float>(Margin - Length));
    EXPECT_EQ(CurrentPage(pages, artery()), 1);
    EXPECT_TRUE(doc.Network.Modified);
    ASSERT_EQ(doc.List.size(), 1u);
    EXPECT_EQ(doc.List.newest()->Caption(), "Diagram Page Change");

    // Turning to the current page is refused. A page past the end, such as 99, is clamped to the
    // last page (2), so 7 also lands on page 2 and is refused.
    EXPECT_FALSE(GotoPage(doc.Network, artery(), pages, 1, &doc.List));
    EXPECT_TRUE(GotoPage(doc.Network, artery(), pages, 99, &doc.List)); // the last page
    EXPECT_FLOAT_EQ(first(), static_cast<float>(Margin - 2 * Length));
    EXPECT_EQ(CurrentPage(pages, artery()), 2);
    EXPECT_FALSE(GotoPage(doc.Network, artery(), pages, 7, &doc.List));
    EXPECT_EQ(doc.List.size(), 2u);

    // Each undo restores one page move, in reverse order.
    doc.List.UndoLast();
    EXPECT_EQ(CurrentPage(pages, artery()), 1);
    doc.List.UndoLast();
    EXPECT_FLOAT_EQ(first(), static_cast<float>(Margin));
    EXPECT_EQ(CurrentPage(pages, artery()), 0);
}

TEST_F(DiagramPages, OnePageCannotBeTurned)
{
    setLinks({400.0f, 400.0f});
    recompute();
    // With a single page, neither a later page nor a negative one can be reached, and nothing is
    // recorded.
    EXPECT_FALSE(GotoPage(doc.Network, artery(), pages, 1, &doc.List));
    EXPECT_FALSE(GotoPage(doc.Network, artery(), pages, -1, &doc.List));
    EXPECT_FLOAT_EQ(first(), static_cast<float>(Margin));
    EXPECT_TRUE(doc.List.empty());
}

} // namespace
} // namespace korva::test
