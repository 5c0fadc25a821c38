// The Optimize menu: its commands enabled with a document, each run one undo
// entry that takes the document back to the byte, a run cancelled from its
// progress dialog leaving no trace, and nothing done on an empty artery.

#include "OptimizeTestUtil.h"
#include "app/OptimizeDlg.h"
#include "app/OptimizeProgress.h"
#include "timing/Bandwidth.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>

namespace korva::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The menu's four commands in menu order, with their mnemonics; separators are skipped when the
// menu is compared.
const QStringList kOptimizeItems = {"&Optimize Offsets...", "&Fine Tune Offsets",
                                    "&Minimize Timing Plan Transition",
                                    "Maximize &Bandwidth (Exact)..."};

class OptimizeCommands : public OptimizeMenuTest
{
protected:
    // Each caption is looked up through item, which emits aboutToShow first, so the enabled states
    // are refreshed as the user would see them.
    QStringList enabledItems()
    {
        QStringList items;
        for (const QString &caption : kOptimizeItems)
            if (item("&Optimize", caption)->isEnabled())
                items << caption;
        return items;
    }

    // The undo command takes the newest entry back.
    void undo()
    {
        // The caption is rebuilt from the newest entry's name, so any mismatch between the entry
        // and the menu text makes choose throw.
        choose(QStringLiteral("&Edit"),
               QStringLiteral("&Undo ") + QString::fromStdString(newestEntry()));
    }
};

TEST_F(OptimizeCommands, TheMenuOffersItsCommandsOnceThereIsAnArtery)
{
    show();
    QStringList items;
    for (QAction *action : menu("&Optimize")->actions())
        if (!action->isSeparator())
            items << action->text();
    EXPECT_EQ(items, kOptimizeItems);
    // Before a document is open none of the four commands is enabled.
    EXPECT_TRUE(enabledItems().isEmpty());
    openThreeArteries();
    EXPECT_EQ(enabledItems(), kOptimizeItems);
}

TEST_F(OptimizeCommands, OkRunsOneEntryThatUndoTakesBackToTheByte)
{
    openThreeArteries();
    TDiagramArterial &artery = current();
    const float stableOffset = artery.intersections()[1]->Offset;
    const Bytes before = document();
    withDialog<TOptimizeForm>("&Optimize Offsets...", [](TOptimizeForm &dialog) {
        // Row 1 makes the second intersection the stable one; the dialog stores this as
        // OptimizeReference 2, and that intersection's offset must not move.
        dialog.findChild<QListWidget *>("StableIntersection")->setCurrentRow(1);
        dialog.accept();
    });
    ASSERT_EQ(entryCount(), 1u);
    EXPECT_EQ(newestEntry(), "Optimization");
    EXPECT_TRUE(window->document().Modified);
    EXPECT_NE(document(), before);
    EXPECT_EQ(artery.ArterialParms.OptimizeReference, 2);
    // The stable intersection kept its offset.
    EXPECT_EQ(artery.intersections()[1]->Offset, stableOffset);

    undo();
    EXPECT_EQ(entryCount(), 0u);
    // The reference choice stays after undo, so it is reset by hand before the byte comparison.
    artery.ArterialParms.OptimizeReference = 0; // the dialog's choice is no edit of its own
    const Bytes after = document();
    EXPECT_EQ(after, before) << Differences(before, after);
}

// A menu caption and the undo caption its run must record.
struct MenuCase
{
    const char *Caption;
    const char *Entry;
};

class OptimizeWithoutDialog : public OptimizeCommands,
                              public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P(OptimizeWithoutDialog, OneEntryAndUndoTakesItBackToTheByte)
{
    openThreeArteries();
    // Offsets late in the cycle, so that a common shift makes them smaller.
    int n = 0;
    for (const auto &artery : window->document().arteries())
        for (const auto &x : artery->intersections())
            x->Offset = 80.0f + static_cast<float>(n++ % 15);
    const Bytes before = document();
    // These commands show no dialog, so one choose is one run.
    choose("&Optimize", GetParam().Caption);
    ASSERT_EQ(entryCount(), 1u);
    EXPECT_EQ(newestEntry(), GetParam().Entry);
    EXPECT_TRUE(window->document().Modified);
    EXPECT_NE(document(), before);
    undo();
    const Bytes after = document();
    EXPECT_EQ(after, before) << Differences(before, after);
}

INSTANTIATE_TEST_SUITE_P(Menu, OptimizeWithoutDialog,
                         ::testing::Values(MenuCase {"&Fine Tune Offsets", "Fine Tuning"},
                                           MenuCase {"&Minimize Timing Plan Transition",
                                                     "Overall Offset Shift"}));

TEST_F(OptimizeCommands, CancelInTheProgressDialogLeavesTheDocumentAsItWas)
{
    openThreeArteries();
    // Cleared so the test can check that a cancelled run leaves the flag unset.
    window->document().Modified = false;
    const Bytes before = document();
    // Each look at the clock is 300 ms later: the dialog shows at the
    // second step, and the user cancels it as soon as it is there.
    std::int64_t now = 0;
    // The clock lambda captures now by reference, and 500 is the threshold in the clock's units
    // after which the dialog shows.
    window->optimizeCommands().setProgressClock([&now] { return now += 300; }, 500);
    bool cancelled = false;
    // The zero timer fires when the event loop next runs, and it cancels only if the dialog named
    // OptimizeProgress exists by then.
    QTimer::singleShot(0, [&] {
        if (auto *progress = window->findChild<QProgressDialog *>("OptimizeProgress")) {
            EXPECT_TRUE(progress->isVisible());
            progress->cancel();
            cancelled = true;
        }
    });
    choose("&Optimize", "&Fine Tune Offsets");
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(entryCount(), 0u);
    EXPECT_FALSE(window->document().Modified);
    const Bytes after = document();
    EXPECT_EQ(after, before) << Differences(before, after);
    // The dialog must be gone and the busy cursor popped once the run ends.
    EXPECT_EQ(window->findChild<QProgressDialog *>("OptimizeProgress"), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OptimizeCommands, TheExactCommandReachesTheBandwidthItsDialogPromised)
{
    openThreeArteries();
    QString line;
    withDialog<TMaxBandwidthForm>("Maximize &Bandwidth (Exact)...", [&](TMaxBandwidthForm &dialog) {
        // The promised bandwidth is read before OK and then compared with what the network
        // measures afterwards, rounded to whole seconds.
        line = dialog.findChild<QLabel *>("BandwidthLine")->text();
        dialog.accept();
    });
    EXPECT_EQ(newestEntry(), "Optimization");
    const double after = MeasureBandwidth(window->document(), current()).Total();
    EXPECT_TRUE(line.endsWith(" of an attainable " + QString::number(after, 'f', 0) + " s"))
        << line.toStdString() << " / " << after;
}

TEST_F(OptimizeCommands, AnEmptyArteryGetsNothingAndNoEntry)
{
    show();
    // New gives one artery with no intersections, so the commands are enabled but must change
    // nothing and record no entry.
    choose("&File", "&New");
    ASSERT_EQ(window->document().arteries().size(), 1u);
    ASSERT_TRUE(current().intersections().empty());
    EXPECT_EQ(enabledItems(), kOptimizeItems);
    const Bytes before = document();
    choose("&Optimize", "&Fine Tune Offsets");
    choose("&Optimize", "&Minimize Timing Plan Transition");
    withDialog<TOptimizeForm>("&Optimize Offsets...", [](TOptimizeForm &dialog) {
        EXPECT_EQ(dialog.findChild<QListWidget *>("StableIntersection")->count(), 0);
        // With no intersections the stable list is empty and the bandwidth line is hidden.
        EXPECT_FALSE(dialog.findChild<QLabel *>("BandwidthLine")->isVisibleTo(&dialog));
        dialog.accept();
    });
    withDialog<TMaxBandwidthForm>("Maximize &Bandwidth (Exact)...",
                                  [](TMaxBandwidthForm &dialog) { dialog.accept(); });
    EXPECT_EQ(entryCount(), 0u);
    EXPECT_FALSE(window->document().Modified);
    EXPECT_EQ(document(), before);
}

TEST(OptimizeProgress, TheDialogWaitsForItsThresholdUnderTheBusyCursor)
{
    QWidget parent;
    std::int64_t now = 1000;
    {
        // The clock starts at 1000 with a threshold of 500, and constructing the progress sets the
        // wait cursor at once.
        TOptimizeProgressDialog progress(
            &parent, "Fine Tune Offsets", [&now] { return now; }, 500);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        now = 1499;
        // At 1499 only 499 have passed, so Step shows no dialog and reports no cancel.
        EXPECT_FALSE(progress.Step(0.3));
        EXPECT_EQ(progress.dialog(), nullptr);
        now = 1500;
        EXPECT_FALSE(progress.Step(0.5));
        ASSERT_NE(progress.dialog(), nullptr);
        EXPECT_TRUE(progress.dialog()->isVisible());
        EXPECT_EQ(progress.dialog()->labelText(), "Fine Tune Offsets");
        // At 1500 the threshold is reached and the dialog shows, with a fraction of 0.5 shown as
        // value 500.
        EXPECT_EQ(progress.dialog()->value(), 500);
        progress.dialog()->cancel();
        // After the user cancels, the next Step returns true.
        EXPECT_TRUE(progress.Step(0.6));
    }
    // Leaving the scope restores the cursor and removes the dialog from the parent.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(parent.findChildren<QProgressDialog *>().isEmpty());
}

} // namespace
} // namespace korva::test
