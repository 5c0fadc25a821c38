// The network parameters dialog, the choice of arteries for output and the
// printer set-up.

#include "OptionsTestUtil.h"
#include "ThreeArteriesWindowTest.h"
#include "app/ChooseDgmDlg.h"
#include "app/FileCommands.h"
#include "app/NetworkDlg.h"
#include "edit/UndoList.h"
#include "model/Text1252.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QTimer>

namespace korva::test {
namespace {

// Every test starts with the three-artery network open.
class NetworkDialogs : public ThreeArteriesWindowTest
{
protected:
    void SetUp() override
    {
        ThreeArteriesWindowTest::SetUp();
        openThreeArteries();
    }
};

TEST_F(NetworkDialogs, OkChangesTheNetworkAsOneEntry)
{
    TNetwork &network = window->document();
    const std::vector<std::uint8_t> before = StreamBytes(network, 13);
    prompter.Answers.push_back(TAnswer::No); // keep the speeds

    // The first lambda opens the dialog from the View menu. The second plays the user: it changes
    // the cycle from 80 to 95.5, checks SyncVScales and chooses saturation-flow base index 2
    // before OK.
    withDialog<TNetworkDlg>([&] { choose("&View", "&Network..."); },
                            [](TNetworkDlg &dialog) {
                                EXPECT_EQ(dialog.windowTitle(), "Network Parameters");
                                auto *cycle = dialog.findChild<QDoubleSpinBox *>("CycleLength");
                                EXPECT_EQ(cycle->value(), 80.0);
                                EXPECT_EQ(cycle->decimals(), 1);
                                cycle->setValue(95.5);
                                dialog.findChild<QCheckBox *>("SyncVScales")->setChecked(true);
                                dialog.findChild<QComboBox *>("SatFlowBase")->setCurrentIndex(2);
                                dialog.accept();
                            });

    EXPECT_EQ(network.Parameters.CycleLength, 95.5f);
    EXPECT_TRUE(network.Parameters.SyncVScales);
    EXPECT_EQ(network.GPSSync.SatFlowBase, 2);
    EXPECT_TRUE(network.Modified);
    // All three changes form a single undo entry named Network Change, and the dialog's placement
    // is written to the settings file.
    ASSERT_EQ(window->undoList().size(), 1u);
    EXPECT_EQ(window->undoList().newest()->Caption(), "Network Change");
    EXPECT_TRUE(TSettingsStore(iniFile()).placementText("NetworkParameters").has_value());

    choose("&Edit", "&Undo Network Change");
    // Undo must restore the stream byte for byte, and on failure Differences reports where the
    // bytes diverge.
    EXPECT_EQ(StreamBytes(network, 13), before) << Differences(StreamBytes(network, 13), before);
}

TEST_F(NetworkDialogs, CancelChangesNothing)
{
    TNetwork &network = window->document();
    const std::vector<std::uint8_t> before = StreamBytes(network, 13);

    withDialog<TNetworkDlg>([&] { choose("&View", "&Network..."); },
                            [](TNetworkDlg &dialog) {
                                dialog.findChild<QDoubleSpinBox *>("CycleLength")->setValue(120.0);
                                // Reject must drop the edited cycle, leaving no change, no entry,
                                // no modified flag and no question.
                                dialog.reject();
                            });

    EXPECT_EQ(StreamBytes(network, 13), before);
    EXPECT_TRUE(window->undoList().empty());
    EXPECT_FALSE(network.Modified);
    EXPECT_TRUE(prompter.Asked.empty());
}

TEST_F(NetworkDialogs, ACycleOfZeroOrBelowIsRefused)
{
    TNetwork &network = window->document();
    const std::vector<std::uint8_t> before = StreamBytes(network, 13);
    // ApplyNetworkSettings refuses both 0 and -10, and it must leave the network and the undo list
    // as they were.
    for (const float cycle : {0.0f, -10.0f}) {
        TNetworkSettings settings = NetworkSettingsOf(network);
        settings.CycleLength = cycle;
        EXPECT_FALSE(ApplyNetworkSettings(*window, settings));
    }
    EXPECT_EQ(StreamBytes(network, 13), before);
    EXPECT_TRUE(window->undoList().empty());

    TNetworkDlg dialog(NetworkSettingsOf(network), window->settings());
    auto *cycle = dialog.findChild<QDoubleSpinBox *>("CycleLength");
    cycle->setValue(0.0);
    // After the spin box is set to 0, the dialog's settings still hold a positive cycle.
    EXPECT_GT(dialog.settings().CycleLength, 0.0f);
}

TEST_F(NetworkDialogs, OneArteryIsChosenWithoutADialog)
{
    choose("&File", "&Close");
    // Main Street has a single artery, so the choice is made without showing TChooseDgmDlg.
    open(example("Main Street.Dgm"));
    std::vector<TDiagramArterial *> marked;
    EXPECT_TRUE(ChooseArteriesForPrinting(*window, form(0), TOutputPurpose::Printing, marked));
    EXPECT_EQ(marked, std::vector<TDiagramArterial *> {window->document().arteries()[0].get()});

    choose("&File", "&Close");
    // With no document open the choice fails and clears the marked list, which still held the
    // artery from the call before.
    EXPECT_FALSE(ChooseArteriesForPrinting(*window, nullptr, TOutputPurpose::Report, marked));
    EXPECT_TRUE(marked.empty());
}

TEST_F(NetworkDialogs, TheGivenWindowsArteryIsCheckedAndTheUserChooses)
{
    const auto &arteries = window->document().arteries();
    std::vector<TDiagramArterial *> marked;
    bool chosen = false;
    withDialog<TChooseDgmDlg>(
        [&] {
            // form(1) is the second window, so only the second artery starts checked.
            chosen = ChooseArteriesForPrinting(*window, form(1), TOutputPurpose::Printing, marked);
        },
        [](TChooseDgmDlg &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Select Diagram/Arteries for Printing");
            EXPECT_EQ(dialog.checked(), (std::vector<bool> {false, true, false}));
            auto *list = dialog.findChild<QListWidget *>();
            EXPECT_EQ(list->item(0)->text(), "Artery 1");
            Button(dialog, "&Select All")->click();
            EXPECT_EQ(dialog.checked(), (std::vector<bool> {true, true, true}));
            // After Select All, unchecking the second item leaves arteries 1 and 3 marked, in
            // document order.
            list->item(1)->setCheckState(Qt::Unchecked);
            dialog.accept();
        });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(marked, (std::vector<TDiagramArterial *> {arteries[0].get(), arteries[2].get()}));

    // Without a window every artery starts checked; none left checked is no choice.
    withDialog<TChooseDgmDlg>(
        [&] {
            chosen = ChooseArteriesForPrinting(*window, nullptr, TOutputPurpose::Report, marked);
        },
        [](TChooseDgmDlg &dialog) {
            EXPECT_EQ(dialog.checked(), (std::vector<bool> {true, true, true}));
            // Clear All and then OK returns false with an empty list, the same result as making no
            // choice.
            Button(dialog, "&Clear All")->click();
            dialog.accept();
        });
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(marked.empty());

    withDialog<TChooseDgmDlg>(
        [&] {
            chosen = ChooseArteriesForPrinting(*window, nullptr, TOutputPurpose::Report, marked);
        },
        [](TChooseDgmDlg &dialog) { dialog.reject(); });
    EXPECT_FALSE(chosen);
}

TEST_F(NetworkDialogs, PrinterSetupShowsThePageSetupOfTheProgramsPrinter)
{
    withDialog<QPageSetupDialog>([&] { choose("&File", "Pr&inter Setup..."); },
                                 [this](QPageSetupDialog &dialog) {
                                     // The page setup dialog must work on the printer object that
                                     // the file commands hold.
                                     EXPECT_EQ(dialog.printer(), &window->fileCommands().printer());
                                     dialog.reject();
                                 });
}

} // namespace
} // namespace korva::test
