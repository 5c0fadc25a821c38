/*
 * Paints a trip-log layer over a three-intersection artery and checks where the log's pixels land.
 * Each test builds a case with DriveCase, paints it, and collects the log's pixels by column with
 * LogPixels. It then compares mean rows with times computed from the drive's speed and the diagram
 * geometry that the paint fills in. Some tests cover wrapping into the plotted period, hidden and
 * off-artery logs, finding the nearest reading, and placing readings again. The others use the
 * program-wide TripLogLayerState(), which keeps placements, folding and the recording log between
 * paints. The SharedLayerState fixture empties that state after each of them.
 */
#include "views/TripLogLayer.h"

#include "PaintFixture.h"
#include "gps/SyntheticDrive.h"
#include "views/DiagramPaint.h"
#include "views/DiagramPainter.h"
#include "views/FoldedRuns.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace korva::test {
namespace {

constexpr std::uint32_t Magenta = 0x00FF00FF; // stored 0x00BBGGRR
constexpr double DriveFeetPerSecond = 44.0; // 30 mph

// The paint case's three intersections at 0, 600 and 1200 ft east, with
// positions, and one log driving east through them at 30 mph, drawn in
// magenta, its clock seconds ahead of the signals' (negative: behind).
std::unique_ptr<TPaintCase> DriveCase(double signalsAhead, std::vector<TFeet> legs = {})
{
    auto c = MakePaintCase({300, 600, 600});
    for (std::size_t i = 0; i < 3; ++i) {
        const TFeet at {600.0 * i, 0};
        // Each node gets one measured position, at 600 ft steps along the x axis, so the layer can
        // project the log's readings onto the artery.
        c->at(i).Measurements = {{"(no label)", LatitudeOf(at), LongitudeOf(at), 0.0}};
    }
    if (legs.empty())
        legs = {{-200, 0}, {1400, 0}};
    auto log = std::make_unique<TTripLog>(MakeLog(AlongLegs(legs, DriveFeetPerSecond)));
    // StartTime and SyncTime count days, so the offset in seconds is divided by 86400.
    log->Header.SyncTime = log->Header.StartTime + signalsAhead / 86400.0;
    // The log is given its own colour so that LogPixels can tell its pixels from everything else
    // painted.
    log->Header.CustomColor = 1;
    log->Header.Color = Magenta;
    c->Network.TripLogs.append(std::move(log));
    return c;
}

// Per column, the rows of the log's pixels.
std::map<int, std::vector<int>> LogPixels(const QImage &image)
{
    // Only pixels that match the log's colour exactly are kept, grouped by column with their rows
    // in top-to-bottom order.
    std::map<int, std::vector<int>> columns;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == StoredRgb(Magenta))
                columns[x].push_back(y);
    return columns;
}

double MeanRow(const std::vector<int> &rows)
{
    double sum = 0;
    for (int y : rows)
        sum += y;
    // An empty vector would divide by zero, so callers first assert that the column exists, which
    // means it holds at least one row.
    return sum / static_cast<double>(rows.size());
}

int PlotBottom(const TDiagramGeometry &g)
{
    // The row where time zero is drawn; rows above it stand for later seconds.
    return g.Plot.top() + g.Plot.height();
}

TEST(TripLogLayerTest, AConstantSpeedDriveRisesAtItsSpeed)
{
    auto c = DriveCase(0);
    TDiagramGeometry g;
    const QImage image = PaintCase(*c, TPaintTarget {}, &g);
    const auto columns = LogPixels(image);
    const int x0 = g.IntersectionX[0], x1 = g.IntersectionX[1], x2 = g.IntersectionX[2];
    // Columns 20 px inside the outer nodes keep the slope measurement clear of the end nodes' own
    // markings.
    ASSERT_TRUE(columns.count(x0 + 20) && columns.count(x2 - 20));
    // A car at v mph rises slope factor / v pixels per pixel.
    const double slope = (MeanRow(columns.at(x0 + 20)) - MeanRow(columns.at(x2 - 20)))
        / static_cast<double>(x2 - 20 - x0 - 20);
    // Rows grow downward, so the left row minus the right row is positive for a rising line.
    EXPECT_NEAR(slope, g.SlopeFactor / 30.0, 0.01);
    // At node 1 the drive is 800 ft and 18.2 s old (plus the period's nudge).
    const double period = WrapPeriod(g.SecondsShown, 80.0);
    // 800 ft at 44 ft/s is about 18.2 s. That time, plus 0.1 % of the wrapped period, is converted
    // to pixels up from the bottom.
    const double y1 =
        PlotBottom(g) - (800 / DriveFeetPerSecond + 0.001 * period) * g.PixelsPerSecond;
    ASSERT_TRUE(columns.count(x1 + 2));
    EXPECT_NEAR(MeanRow(columns.at(x1 + 2)), y1, 2.0);
    // Nothing drawn beside the artery's span.
    for (const auto &[x, rows] : columns)
        EXPECT_GE(x, g.IntersectionX[0] - RoundToInt(200 * g.PixelsPerDistance) - 2);
}

TEST(TripLogLayerTest, ReadingsBeforeSynchronisationWrapIntoThePlot)
{
    // The signals' clock is 1000 s ahead: the log's times fold to -40 s.
    auto c = DriveCase(1000);
    TDiagramGeometry g;
    const QImage image = PaintCase(*c, TPaintTarget {}, &g);
    const auto columns = LogPixels(image);
    const int x1 = g.IntersectionX[1];
    ASSERT_TRUE(columns.count(x1 + 2));
    const double period = WrapPeriod(g.SecondsShown, 80.0);
    // The fold puts the log's zero 40 s before the period's end, so node 1 is reached at period −
    // 40 + 18.2 s, plus the nudge.
    const double tau = period - 40 + 800 / DriveFeetPerSecond + 0.001 * period;
    EXPECT_NEAR(MeanRow(columns.at(x1 + 2)), PlotBottom(g) - tau * g.PixelsPerSecond, 2.0);
    // Every pixel must stay inside the plot: a reading that wraps is moved into the period, not
    // drawn above or below it.
    for (const auto &[x, rows] : columns)
        for (int y : rows) {
            EXPECT_GE(y, g.Plot.top());
            EXPECT_LT(y, PlotBottom(g));
        }
}

TEST(TripLogLayerTest, ALineThatWrapsIsBrokenNotDrawnAcross)
{
    // Times from -14.5 s to 22 s: the line leaves the top and goes on at the bottom.
    auto c = DriveCase(10);
    TDiagramGeometry g;
    const QImage image = PaintCase(*c, TPaintTarget {}, &g);
    const auto columns = LogPixels(image);
    const double period = WrapPeriod(g.SecondsShown, 80.0);
    int low = 0, high = 0;
    for (const auto &[x, rows] : columns)
        for (int y : rows) {
            // Each row is turned back into seconds. A pixel between 30 s and period − 30 s would
            // be part of a stroke joining the top and the bottom.
            const double seconds = (PlotBottom(g) - y) / g.PixelsPerSecond;
            EXPECT_TRUE(seconds < 30 || seconds > period - 30) << x << "," << y;
            (seconds < 30 ? low : high) += 1;
        }
    // Both halves must hold a real part of the line, not a stray pixel or two.
    EXPECT_GT(low, 50);
    EXPECT_GT(high, 20);
}

TEST(TripLogLayerTest, HiddenLogsAndLogsOffTheArteryAreNotDrawn)
{
    auto hidden = DriveCase(0);
    hidden->Network.TripLogs.at(0).Header.Visible = 0;
    EXPECT_TRUE(LogPixels(PaintCase(*hidden, TPaintTarget {})).empty());
    // This drive crosses the artery at node 1 at right angles, running north to south, so no
    // reading is placed along it.
    auto across = DriveCase(0, {{600, -1000}, {600, 1000}});
    EXPECT_TRUE(LogPixels(PaintCase(*across, TPaintTarget {})).empty());
}

TEST(TripLogLayerTest, NearestReadingAndLocatingAgainAfterAnEdit)
{
    auto c = DriveCase(0);
    TDiagramGeometry g;
    PaintCase(*c, TPaintTarget {}, &g);
    // The image is 400 px larger than the page each way, so every trace point falls inside it.
    QImage image(g.Page.size() + QSize(400, 400), QImage::Format_RGB32);
    QPainter painter(&image);
    TDiagramPaint paint(painter, TPaintTarget {}, *c->Artery, c->Network, c->Prefs);
    TTripLogLayerState state;
    const std::vector<TTripLogTrace> traces = TripLogTraces(paint, state);
    ASSERT_EQ(traces.size(), 1u);
    ASSERT_EQ(traces[0].Lines.size(), 1u);
    // The tenth point of the only line, together with the reading it came from, is the reference
    // for the nearest-reading lookup.
    const QPoint p = traces[0].Lines[0][10];
    // The query is one pixel off diagonally, so the match has to be found by distance, not by an
    // exact hit.
    const auto nearest = NearestTripReading(traces, p + QPoint(1, 1));
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->Reading, traces[0].Readings[0][10]);

    // Moving node 1 (and so the link lengths' scale) places the readings again.
    const auto before = state.Places(*c->Artery, c->Network.TripLogs.at(0));
    // Moving node 1 to 300 ft changes the lengths between the nodes. A placement still held from
    // before would keep the old distance.
    c->at(1).Measurements[0].Longitude = LongitudeOf({300, 0});
    const auto after = state.Places(*c->Artery, c->Network.TripLogs.at(0));
    ASSERT_EQ(before.size(), after.size());
    // Readings[0][10] is the index of the reading into the log's points, which is the order Places
    // returns.
    const std::size_t k = static_cast<std::size_t>(traces[0].Readings[0][10]);
    ASSERT_TRUE(before[k] && after[k]);
    EXPECT_NE(before[k]->Distance, after[k]->Distance);
}

// The program's layer state as a test leaves it: nothing folded or recorded.
class SharedLayerState : public ::testing::Test
{
protected:
    // Pruning against an empty network drops whatever the state holds for any artery. Without
    // this, a later test would paint with this test's folding or kept placements.
    void TearDown() override
    {
        TTripLogLayerState &state = TripLogLayerState();
        state.RecordingLog = nullptr;
        state.Prune(TNetwork {});
    }
};

struct TLayerChange
{
    const char *What;
    std::function<void(TPaintCase &, TPaintTarget &)> Change;
};

// A repaint after each change shows what a paint with nothing kept shows,
// and that differs from the paint before it.
TEST_F(SharedLayerState, TheKeptLayerFollowsReadingsHeadersAndGeometry)
{
    // Each entry changes something the kept layer depends on: the log's colour, readings, header,
    // visibility, the page geometry, node positions or folding.
    const std::vector<TLayerChange> changes {
        {"colour",
         [](TPaintCase &c, TPaintTarget &) {
             c.Network.TripLogs.at(0).Header.Color = 0x00FF0000;
         }},
        {"readings",
         [](TPaintCase &c, TPaintTarget &) {
             auto &points = c.Network.TripLogs.at(0).Points;
             points.erase(points.begin(), points.begin() + 20);
         }},
        {"time shift",
         [](TPaintCase &c, TPaintTarget &) {
             c.Network.TripLogs.at(0).Header.TimeShift = 20;
         }},
        {"hidden",
         [](TPaintCase &c, TPaintTarget &) {
             c.Network.TripLogs.at(0).Header.Visible = 0;
         }},
        {"geometry",
         [](TPaintCase &, TPaintTarget &target) {
             target.PpiY = 120;
         }},
        {"node moved",
         [](TPaintCase &c, TPaintTarget &) {
             c.at(1).Measurements[0].Latitude = LatitudeOf({600, 400});
             c.at(2).Measurements[0].Latitude = LatitudeOf({1200, 800});
         }},
        {"folded",
         [](TPaintCase &c, TPaintTarget &) {
             // Folding is set on the shared state, not on the case, so the state itself must
             // notice the change.
             TripLogLayerState().SetFolded(*c.Artery, true);
         }},
    };
    // Each change starts from a fresh case and is painted three times. The first paint comes
    // before the change. The second comes after it, with the state kept. The third comes after the
    // kept layer is cleared.
    for (const TLayerChange &change : changes) {
        SCOPED_TRACE(change.What);
        auto c = DriveCase(0);
        TPaintTarget target;
        const QImage before = PaintCase(*c, target);
        change.Change(*c, target);
        const QImage kept = PaintCase(*c, target);
        TripLogLayerState().Kept(*c->Artery).clear();
        const QImage fresh = PaintCase(*c, target);
        // The change must be visible at all; otherwise equal kept and fresh images would prove
        // nothing.
        EXPECT_NE(before, fresh);
        // An equal image shows that the kept layer noticed the change instead of showing stale
        // pixels.
        EXPECT_EQ(kept, fresh);
        TripLogLayerState().Prune(TNetwork {});
    }
}

TEST_F(SharedLayerState, TheLogBeingRecordedIsDrawnAtItsOwnTime)
{
    // The signals' clock 100 s ahead: folded into the 80 s cycle the log
    // starts at -20 s, at its own time at -100 s.
    auto c = DriveCase(100);
    TDiagramGeometry g;
    // This paint only fills g with the geometry; its image is not used.
    const int x1 = [&] {
        PaintCase(*c, TPaintTarget {}, &g);
        return g.IntersectionX[1] + 2;
    }();
    const double period = WrapPeriod(g.SecondsShown, 80.0);
    // Seconds from the start of the drive to node 1: 800 / 44 ≈ 18.2, plus 0.1 % of the period.
    const double atNode = 800 / DriveFeetPerSecond + 0.001 * period;
    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording);
        // The recording log is set through the shared state by pointer. A log being recorded uses
        // its own clock instead of the signals' synchronised one.
        TripLogLayerState().RecordingLog = recording ? &c->Network.TripLogs.at(0) : nullptr;
        const auto columns = LogPixels(PaintCase(*c, TPaintTarget {}));
        ASSERT_TRUE(columns.count(x1));
        const double tau = (recording ? period - 100 : period - 20) + atNode;
        EXPECT_NEAR(MeanRow(columns.at(x1)), PlotBottom(g) - tau * g.PixelsPerSecond, 2.0);
    }
}

TEST_F(SharedLayerState, FoldedRunsAreTicksInEveryCycleAtEachIntersection)
{
    auto c = DriveCase(0);
    // With a 40 s cycle at node 1, its ticks repeat twice as often as those at nodes 0 and 2.
    c->at(1).AdjustedCycle = AcHalf; // 40 s
    TripLogLayerState().SetFolded(*c->Artery, true);
    TDiagramGeometry g;
    const auto columns = LogPixels(PaintCase(*c, TPaintTarget {}, &g));
    // Ticks reach beyond the bars, 2 x (gap + bar) either side of the line.
    const int reach = 2 * (g.BarGap + g.BarWidth);
    // These columns lie one pixel beyond an intersection's bar and its gap, where only the ticks
    // reach.
    const int past = g.BarGap + g.BarWidth + 1;
    // The drive starts 200 ft west of node 0, so nodes 0, 1 and 2 are crossed 200, 800 and 1400 ft
    // into it, about 4.5, 18.2 and 31.8 s.
    const double crossing[] = {200 / DriveFeetPerSecond, 800 / DriveFeetPerSecond,
                               1400 / DriveFeetPerSecond};
    const double cycle[] = {80, 40, 80};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        std::set<int> expected;
        // The crossing time is folded into the node's cycle and repeated each cycle up the plot.
        // For node 1 this gives 18.2, 58.2, 98.2 s and so on.
        for (double t = std::fmod(crossing[i], cycle[i]); t < g.SecondsShown; t += cycle[i])
            expected.insert(PlotBottom(g) - RoundToInt(t * g.PixelsPerSecond));
        // At least three ticks per node show the run is repeated in every cycle, not drawn once.
        ASSERT_GE(expected.size(), 3u);
        for (const int x : {g.IntersectionX[i] - past, g.IntersectionX[i] + past}) {
            ASSERT_TRUE(columns.count(x));
            const std::set<int> rows(columns.at(x).begin(), columns.at(x).end());
            // Exactly one tick row is expected per cycle, each within 1 px of its expected row.
            ASSERT_EQ(rows.size(), expected.size());
            auto e = expected.begin();
            for (const int y : rows)
                EXPECT_NEAR(y, *e++, 1);
        }
    }
    // No line between the intersections, nothing beyond the ticks.
    for (const auto &[x, rows] : columns) {
        // Every log pixel must lie within reach of some intersection; a pixel further from all of
        // them would be a line between nodes.
        int nearest = INT_MAX;
        for (int line : g.IntersectionX)
            nearest = std::min(nearest, std::abs(x - line));
        EXPECT_LE(nearest, reach) << x;
    }
}

} // namespace
} // namespace korva::test
