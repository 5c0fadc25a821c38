// The dialog "Optimize Arterial Offsets" and the exact bandwidth dialog:
// their controls, the stored choices, and the stable intersection kept with
// the artery however the dialog closes.

#include "app/OptimizeDlg.h"

#include "OptimizeTestUtil.h"
#include "app/OptimizeBandwidth.h"
#include "model/Text1252.h"
#include "settings/SettingsEntries.h"
#include "timing/Bandwidth.h"
#include "views/HelpPages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace korva::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the first label in the dialog whose text matches exactly, mnemonic ampersand included,
// or null when there is none. Callers check for null before using the result.
QLabel *LabelWithText(const QDialog &dialog, const QString &text)
{
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (label->text() == text)
            return label;
    return nullptr;
}

// Collects the captions of the dialog's button box and sorts them, so the comparison does not
// depend on the platform's button order. The dialog must hold a QDialogButtonBox.
QStringList ButtonTexts(const QDialog &dialog)
{
    QStringList texts;
    for (QAbstractButton *button : dialog.findChild<QDialogButtonBox *>()->buttons())
        texts << button->text();
    texts.sort();
    return texts;
}

QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

class OptimizeDialogs : public OptimizeMenuTest
{
protected:
    // Every test starts with the three-artery document open. The artery that current() returns has
    // at least four intersections, which the choice of row 3 below needs.
    void SetUp() override
    {
        OptimizeMenuTest::SetUp();
        openThreeArteries();
    }

    // Intersection names are held in code page 1252. Converting them to UTF-8 gives the strings
    // the dialog's list shows, in the artery's order.
    QStringList names() const
    {
        QStringList names;
        for (const auto &x : current().intersections())
            names << QString::fromStdString(Cp1252ToUtf8(x->IntersectName));
        return names;
    }

    // Builds the bandwidth line straight from the document, from the measured total and the
    // attainable bandwidth, so the dialog's label can be checked against a value computed without
    // the dialog. Tests call this before the dialog opens.
    QString expectedLine() const
    {
        const double present = MeasureBandwidth(window->document(), current()).Total();
        return BandwidthLineText(
            present,
            AttainableBandwidth(window->document(), current(), window->preferences(), 60.0));
    }
};

TEST_F(OptimizeDialogs, TheOffsetDialogShowsItsControlsAndTheStoredDefaults)
{
    // The stored reference counts from one, so a reference of 3 selects row 2 of the list.
    current().ArterialParms.OptimizeReference = 3;
    const QString line = expectedLine();
    withDialog<TOptimizeForm>("&Optimize Offsets...", [&](TOptimizeForm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Optimize Arterial Offsets");
        EXPECT_EQ(dialog.findChild<QLabel *>("OptimizationMethodLabel")->text(),
                  "Half-cycle Multiples");
        auto *list = dialog.findChild<QListWidget *>("StableIntersection");
        EXPECT_EQ(Items(list), names());
        EXPECT_EQ(list->currentRow(), 2);
        // The label's buddy is the list, so the label's mnemonic moves focus to the list.
        ASSERT_NE(LabelWithText(dialog, "&Hold Stable the Offset at:"), nullptr);
        EXPECT_EQ(LabelWithText(dialog, "&Hold Stable the Offset at:")->buddy(), list);

        auto *sequences = dialog.findChild<QCheckBox *>("OptimizePhaseSequences");
        auto *groups = dialog.findChild<QCheckBox *>("OptimizeSignalGroups");
        auto *count = dialog.findChild<QSpinBox *>("SignalsPerGroup");
        QLabel *each = LabelWithText(dialog, "&Signals Each");
        ASSERT_TRUE(sequences && groups && count && each);
        EXPECT_EQ(sequences->text(), "Optimize &Phase Sequences");
        EXPECT_EQ(groups->text(), "Optimize &Artery in Sections of");
        EXPECT_FALSE(sequences->isChecked());
        EXPECT_TRUE(groups->isChecked());
        EXPECT_EQ(count->value(), 10);
        EXPECT_EQ(count->minimum(), 2);
        EXPECT_EQ(count->maximum(), 100);
        EXPECT_TRUE(count->isEnabled());
        EXPECT_TRUE(each->isEnabled());
        // Unchecking the sections box disables both the spin box and its trailing label, and
        // checking it again enables them both.
        groups->setChecked(false);
        EXPECT_FALSE(count->isEnabled());
        EXPECT_FALSE(each->isEnabled());
        groups->setChecked(true);
        EXPECT_TRUE(count->isEnabled());
        EXPECT_TRUE(each->isEnabled());

        EXPECT_EQ(dialog.findChild<QLabel *>("BandwidthLine")->text(), line);
        EXPECT_EQ(ButtonTexts(dialog), (QStringList {"Cancel", "Help", "OK"}));
        EXPECT_EQ(HelpTargetOf(&dialog).Page, "optimize.html#offsets");
        // Rejecting must not add an undo entry, which the count after the dialog checks.
        dialog.reject();
    });
    // Besides matching the dialog, the line must have the expected wording around its numbers.
    EXPECT_TRUE(line.startsWith("Through bandwidth "));
    EXPECT_TRUE(line.contains(" s of an attainable ")) << line.toStdString();
    EXPECT_EQ(entryCount(), 0u);
}

TEST_F(OptimizeDialogs, TheStoredValueIsShownAndOkWritesTheChoicesBack)
{
    // Byte 0 holds the phase-sequence choice, byte 1 the sections choice, and bytes 4 to 7 the
    // section size as a little-endian number. Here that means sequences on, sections off and a
    // size of 7.
    window->settings().setBinaryValue("Optimization", {1, 0, 0, 0, 7, 0, 0, 0});
    withDialog<TOptimizeForm>("&Optimize Offsets...", [](TOptimizeForm &dialog) {
        auto *groups = dialog.findChild<QCheckBox *>("OptimizeSignalGroups");
        auto *count = dialog.findChild<QSpinBox *>("SignalsPerGroup");
        EXPECT_TRUE(dialog.findChild<QCheckBox *>("OptimizePhaseSequences")->isChecked());
        EXPECT_FALSE(groups->isChecked());
        EXPECT_EQ(count->value(), 7);
        // The spin box keeps the stored size even while it is disabled.
        EXPECT_FALSE(count->isEnabled());
        dialog.findChild<QCheckBox *>("OptimizePhaseSequences")->setChecked(false);
        groups->setChecked(true);
        count->setValue(12);
        dialog.accept();
    });
    // OK writes the three choices back to the store in the same layout and hands them to the
    // optimize commands. It also records one undo entry captioned "Optimization".
    EXPECT_EQ(window->settings().binaryValue("Optimization"), (Bytes {0, 1, 0, 0, 12, 0, 0, 0}));
    EXPECT_EQ(window->optimizeCommands().settings(), (TOptimizeSettings {false, true, 12}));
    EXPECT_EQ(newestEntry(), "Optimization");
}

TEST_F(OptimizeDialogs, TheSettingsValueRoundTripsThroughTheStore)
{
    TSettingsStore &store = window->settings();
    const TOptimizeSettings chosen {true, false, 42};
    // The write produces eight bytes, and a read without a fallback returns the same settings.
    store.write(settings::Optimization, chosen);
    EXPECT_EQ(store.binaryValue("Optimization"), (Bytes {1, 0, 0, 0, 42, 0, 0, 0}));
    EXPECT_EQ(store.read(settings::Optimization), chosen);
    // A value of another length leaves what was there; a section size out of
    // range is brought into it.
    store.setBinaryValue("Optimization", {1, 1, 0, 0, 5});
    EXPECT_EQ(store.read(settings::Optimization, chosen), chosen);
    // The bytes F4 01 give 500, above the spin box's maximum of 100, so the value reads back as
    // 100.
    store.setBinaryValue("Optimization", {0, 1, 0, 0, 0xF4, 0x01, 0, 0});
    EXPECT_EQ(store.read(settings::Optimization).SignalsPerGroup, 100);
}

TEST_F(OptimizeDialogs, AnyCloseKeepsTheStableIntersectionWithTheArtery)
{
    // Reference 1 selects row 0; the test then moves the selection to row 3 and cancels.
    current().ArterialParms.OptimizeReference = 1;
    window->document().Modified = false;
    const Bytes before = document();
    withDialog<TOptimizeForm>("&Optimize Offsets...", [](TOptimizeForm &dialog) {
        dialog.findChild<QListWidget *>("StableIntersection")->setCurrentRow(3);
        dialog.reject();
    });
    // Even on reject the row choice is kept: row 3 becomes reference 4 and the document is marked
    // modified. No undo entry is made.
    EXPECT_EQ(current().ArterialParms.OptimizeReference, 4);
    EXPECT_TRUE(window->document().Modified);
    EXPECT_EQ(entryCount(), 0u);

    // Only the reference changed.
    current().ArterialParms.OptimizeReference = 1;
    // With the reference put back, the streamed document matches the copy taken before the dialog
    // opened, byte for byte.
    EXPECT_EQ(document(), before);

    // Closing without a change leaves the document unmodified.
    window->document().Modified = false;
    withDialog<TOptimizeForm>("&Optimize Offsets...",
                              [](TOptimizeForm &dialog) { dialog.reject(); });
    EXPECT_FALSE(window->document().Modified);
}

TEST_F(OptimizeDialogs, TheExactDialogShowsItsControls)
{
    // Reference 2 selects row 1 in the exact dialog as well.
    current().ArterialParms.OptimizeReference = 2;
    const QString line = expectedLine();
    withDialog<TMaxBandwidthForm>("Maximize &Bandwidth (Exact)...", [&](TMaxBandwidthForm &dialog) {
        auto *list = dialog.findChild<QListWidget *>("StableIntersection");
        EXPECT_EQ(Items(list), names());
        EXPECT_EQ(list->currentRow(), 1);
        EXPECT_NE(LabelWithText(dialog, "&Hold Stable the Offset at:"), nullptr);
        auto *sequences = dialog.findChild<QCheckBox *>("ChooseSequences");
        auto *equal = dialog.findChild<QCheckBox *>("EqualBands");
        ASSERT_TRUE(sequences && equal);
        EXPECT_EQ(sequences->text(), "Also choose &lead/lag sequences");
        EXPECT_EQ(equal->text(), "&Equal bands both ways");
        EXPECT_FALSE(sequences->isChecked());
        EXPECT_FALSE(equal->isChecked());
        EXPECT_EQ(dialog.findChild<QLabel *>("BandwidthLine")->text(), line);
        EXPECT_EQ(ButtonTexts(dialog), (QStringList {"Cancel", "Help", "OK"}));
        EXPECT_EQ(HelpTargetOf(&dialog).Page, "optimize.html#exact");
        // This check is made just before the reject, which must discard it.
        sequences->setChecked(true);
        dialog.reject();
    });
    // Cancel keeps the options as they were.
    EXPECT_FALSE(window->optimizeCommands().maxBandOptions().PhaseSequences);
    EXPECT_EQ(entryCount(), 0u);
}

} // namespace
} // namespace korva::test
