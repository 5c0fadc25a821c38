// The artery and diagram dialog: its pages and units, what OK writes (and
// undo takes back), the fields' limits, the direction checks, and how the
// main window opens it.

#include "ThreeArteriesWindowTest.h"
#include "app/CommandActions.h"
#include "app/EditDgm.h"
#include "app/OptionFields.h"
#include "edit/LinkIntersections.h"
#include "edit/UndoList.h"
#include "edit/UndoTestDocument.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Throws instead of returning null, so a renamed control fails the test with its name rather than
// crashing through a null pointer.
template<class W = QWidget> W *child(const QWidget &dialog, const char *name)
{
    W *found = dialog.findChild<W *>(QString::fromLatin1(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return found;
}

QString text(const QWidget &dialog, const char *name)
{
    return child<QLabel>(dialog, name)->text();
}

// The user picks an entry.
void pick(const QWidget &dialog, const char *name, int index)
{
    auto *box = child<QComboBox>(dialog, name);
    // setCurrentIndex does not emit activated, which reports only user choices. Emitting it by
    // hand runs the dialog's handlers as a real pick would.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// The undo document with 1.2 and 3.2 linked by "Everything".
struct ArteryDialog : ::testing::Test
{
    TUndoDocument d;

    ArteryDialog()
    {
        TScriptedPrompter quiet;
        EXPECT_TRUE(LinkIntersections(d.Network, d.Prefs, quiet, &d.artery(1), &d.at(1, 2),
                                      &d.artery(3), &d.at(3, 2), LinkEverything));
        // Bands are reset after linking, so every test starts from the same band state.
        ResetAllBands(d.Network);
    }

    std::unique_ptr<TArterialDiagramDlg> open(int artery = 1)
    {
        // Passing the undo list means OK records an undoable change that the tests can take back.
        auto dialog = std::make_unique<TArterialDiagramDlg>(
            TArteryDialogContext {d.Network, d.artery(artery), d.Prefs, d.Prompter, &d.List});
        // Showing the dialog makes the visibility and focus checks meaningful.
        dialog->show();
        return dialog;
    }
};

TEST_F(ArteryDialog, ShowsTheArteryOnFourPages)
{
    // Offset reference 5 should read "End of arterial phase green", one of nine entries.
    d.artery(1).ArterialParms.OffsetReference = 5;
    d.artery(1).DiagramParms.VScale = 100.0f;
    // A 13-point italic font is set for the band speed to test size matching and style buttons.
    d.artery(1).DiagramParms.Fonts[BandSpeedFont] = {"Arial", 13, FontItalic};
    auto dlg = open();
    EXPECT_EQ(dlg->windowTitle(), "Diagram / Arterial");
    QStringList titles;
    for (int i = 0; i < dlg->pages()->count(); ++i)
        titles << dlg->pages()->tabText(i);
    EXPECT_EQ(titles, (QStringList {"&Diagram", "&Artery", "D&irectional", "&Fonts"}));

    // Artery 1 runs East.
    EXPECT_EQ(child<QComboBox>(*dlg, "OrientationOfRight")->currentText(), "East-bound");
    // Entry 0 keeps the generic name, while the current entry names the artery's real direction.
    EXPECT_EQ(child<QComboBox>(*dlg, "OrientationOfRight")->itemText(0), "Right-bound");
    EXPECT_EQ(text(*dlg, "BoundLabel"), "East-bound");
    EXPECT_EQ(child<QComboBox>(*dlg, "OffsetReference")->currentText(),
              "End of arterial phase green");
    EXPECT_EQ(child<QComboBox>(*dlg, "OffsetReference")->count(), 9);
    EXPECT_EQ(child<QComboBox>(*dlg, "AutoVScale")->currentText(), "2 Cycles");
    EXPECT_EQ(child<QComboBox>(*dlg, "AutoVScale")->itemText(7), "8 Cycles");
    EXPECT_EQ(child<QLineEdit>(*dlg, "NameOfDiagram")->text(), "Artery 1");

    // The fonts: the title's at first, then the band speed's.
    auto *sample = child<QLabel>(*dlg, "FontSample");
    EXPECT_EQ(sample->text(), "AaBb && Cc ");
    // The sample starts with the title's font at 11 points.
    EXPECT_EQ(sample->font().pointSize(), 11);
    // The second region button switches the sample and controls to the band-speed font.
    child<QAbstractButton>(*dlg, "FontRegionBox2")->click();
    // 13 is as near to 12 as to 14: the first is chosen.
    EXPECT_EQ(child<QListWidget>(*dlg, "FontSizeBox")->currentItem()->text(), "12");
    EXPECT_EQ(child<QListWidget>(*dlg, "FontNamesListBox")->currentItem()->text(), "Arial");
    EXPECT_TRUE(sample->font().italic());
    EXPECT_TRUE(child<QAbstractButton>(*dlg, "ItalicBtn")->isChecked());
    EXPECT_FALSE(child<QAbstractButton>(*dlg, "BoldBtn")->isChecked());
    child<QAbstractButton>(*dlg, "BoldBtn")->click();
    EXPECT_TRUE(sample->font().bold());
    // values() reflects the bold click at once, before OK, and adds it to the stored italic.
    EXPECT_EQ(dlg->values().Diagram.Fonts[BandSpeedFont].Style, FontItalic | FontBold);
    // The title's font stays as it was.
    EXPECT_EQ(dlg->values().Diagram.Fonts[TitleFont], d.artery(1).DiagramParms.Fonts[TitleFont]);
}

// One row per unit system, with the texts each field and label should show.
struct UnitCase
{
    std::uint8_t Paper;
    std::uint8_t Distance;
    std::uint8_t VehicleLength;
    const char *Height;
    const char *HeightLabel;
    const char *VScale;
    const char *VScaleLabel;
    const char *HScale;
    const char *HScaleLabel;
    const char *LengthLabel;
};

TEST_F(ArteryDialog, ShowsSizesAndScalesInTheUsersUnits)
{
    DiagramParmRecord &p = d.artery(1).DiagramParms;
    p.Height = 1.0f;
    p.VScale = 100.0f;
    p.HScale = 300.0f;
    // More places than the fields show: written back, they would change.
    p.LeftMargin = 0.123456f;
    d.artery(1).ArterialParms.FeetPerVehicle = 22.3456f;
    d.artery(1).ArterialParms.DispersionFactor = 0.34567f;
    // Worked metric row: 1 inch × 2.54 = 2.54 cm; 100 s/inch ÷ 2.54 = 39.37 s/cm; 300 ft/inch ×
    // 0.3048 ÷ 2.54 = 36.0 m/cm.
    const UnitCase cases[] = {
        {0, UnitFeet, UnitFeet, "1.00", "&Height (inch)", "100.00",
         "&Vertical Scale (seconds/inch)", "300.0", "Hori&zontal Scale (feet/inch)",
         "Average Vehicle &Length (feet)"},
        {1, UnitMeters, UnitMeters, "2.54", "&Height (cm)", "39.37", "&Vertical Scale (seconds/cm)",
         "36.0", "Hori&zontal Scale (meters/cm)", "Average Vehicle &Length (meters)"},
    };
    for (const UnitCase &c : cases) {
        d.Prefs.Units.DiagramSizeUnit = c.Paper;
        d.Prefs.Units.DistanceUnit = c.Distance;
        d.Prefs.Units.VehicleLengthUnit = c.VehicleLength;
        // Stream serialises the whole network, so any byte a round trip through the fields alters
        // is caught.
        const std::vector<std::uint8_t> before = Stream(d.Network);
        auto dlg = open();
        EXPECT_EQ(child<QLineEdit>(*dlg, "HeightEdit")->text(), c.Height);
        EXPECT_EQ(text(*dlg, "HeightEditLabel"), c.HeightLabel);
        EXPECT_EQ(child<QLineEdit>(*dlg, "VScale")->text(), c.VScale);
        EXPECT_EQ(text(*dlg, "VScaleLabel"), c.VScaleLabel);
        EXPECT_EQ(child<QLineEdit>(*dlg, "HScale")->text(), c.HScale);
        EXPECT_EQ(text(*dlg, "HScaleLabel"), c.HScaleLabel);
        EXPECT_EQ(text(*dlg, "FeetPerVehicleLabel"), c.LengthLabel);

        // Untouched, every value goes back as it was.
        dlg->accept();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
    }
}

struct EditCase
{
    const char *Name;
    std::function<void(TArterialDiagramDlg &)> Edit;
    // The artery after OK, its diagram record before, the network.
    std::function<bool(const TDiagramArterial &, DiagramParmRecord, const TNetwork &)> Changed;
};

TEST_F(ArteryDialog, OkWritesTheChangeAndUndoPutsBackEveryByte)
{
    // Builds an edit that types the given text into the named line edit.
    const auto type = [](const char *field, const char *value) {
        return [field, value](TArterialDiagramDlg &dlg) {
            child<QLineEdit>(dlg, field)->setText(QString::fromLatin1(value));
        };
    };
    const EditCase cases[] = {
        {"height", type("HeightEdit", "8.5"),
         [](const TDiagramArterial &a, DiagramParmRecord old, const TNetwork &network) {
             // A new height must also bring the vertical scale that PreviewVerticalScale gives for
             // the old record with that height, here under default preferences.
             old.Height = 8.5f;
             return a.DiagramParms.Height == 8.5f
                 && a.DiagramParms.VScale == PreviewVerticalScale(network, old, TPreferences());
         }},
        {"vertical scale", type("VScale", "50"),
         [](const TDiagramArterial &a, DiagramParmRecord, const TNetwork &) {
             return a.DiagramParms.VScale == 50.0f;
         }},
        {"name", type("NameOfDiagram", "Main Street"),
         [](const TDiagramArterial &a, DiagramParmRecord, const TNetwork &) {
             return a.ArterialParms.DiagramName == "Main Street";
         }},
        {"one-way forward",
         [](TArterialDiagramDlg &dlg) {
             child<QAbstractButton>(dlg, "OneWayCheckBoxRight")->click();
             // Making the forward direction one-way disables the reverse direction's one-way and
             // clipped-band controls.
             EXPECT_FALSE(child(dlg, "OneWayCheckBoxLeft")->isEnabled());
             EXPECT_FALSE(child(dlg, "ShowClippedBandLeft")->isEnabled());
         },
         [](const TDiagramArterial &a, DiagramParmRecord, const TNetwork &) {
             return a.ArterialParms.OneWay == 1;
         }},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh snapshot is taken per case; the previous case's undo should already have
        // restored the same bytes.
        const std::vector<std::uint8_t> before = Stream(d.Network);
        // The record is kept from before the dialog opens, so Changed can derive the expected
        // values from it.
        const DiagramParmRecord old = d.artery(2).DiagramParms;
        auto dlg = open(2);
        c.Edit(*dlg);
        dlg->accept();
        EXPECT_TRUE(dlg->outcome().Applied);
        EXPECT_TRUE(c.Changed(d.artery(2), old, d.Network));
        // The whole OK becomes one undo entry, named "Diagram Change".
        EXPECT_EQ(d.List.CommandText(), "&Undo Diagram Change");
        d.List.UndoLast();
        // A single undo must restore every byte of the network, not only the edited field.
        EXPECT_EQ(Stream(d.Network), before) << Differences(Stream(d.Network), before);
    }
}

TEST_F(ArteryDialog, FieldsRefuseValuesTheArteryDoesNotTake)
{
    // Each row gives a field, a value it refuses, and the page that holds that field.
    const struct
    {
        const char *Field;
        const char *Value;
        int Page;
    } refused[] = {{"HeightEdit", "0", DiagramPage},    {"WidthEdit", "-2", DiagramPage},
                   {"TopMargin", "-0.5", DiagramPage},  {"VScale", "0", DiagramPage},
                   {"HScale", "0.00", DiagramPage},     {"FeetPerVehicle", "0", ArteryPage},
                   {"DispersionTime", "-1", ArteryPage}};
    // Every field enabled.
    d.artery(1).DiagramParms.DiagramType = DtPlatoonProgression;
    // With centring off, the margin fields are enabled and can be tested.
    d.artery(1).DiagramParms.CenterDiagramOnPage = false;
    const std::vector<std::uint8_t> before = Stream(d.Network);
    for (const auto &c : refused) {
        SCOPED_TRACE(c.Field);
        auto dlg = open();
        // Starting on the fonts page shows that a refused field brings its own page forward.
        dlg->pages()->setCurrentIndex(FontsPage);
        auto *field = child<QLineEdit>(*dlg, c.Field);
        field->setText(QString::fromLatin1(c.Value));
        // The field's validator already rejects the text before OK is pressed.
        EXPECT_FALSE(field->hasAcceptableInput());
        dlg->accept();
        // A refused OK keeps the dialog open, shows the field's page, focuses the field, and
        // writes nothing.
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->pages()->currentIndex(), c.Page);
        EXPECT_EQ(dlg->focusWidget(), field);
        EXPECT_EQ(Stream(d.Network), before);
    }
    // A margin of nothing is a margin.
    auto dlg = open();
    // Zero is refused for sizes and scales but accepted for a margin.
    child<QLineEdit>(*dlg, "TopMargin")->setText(QStringLiteral("0"));
    dlg->accept();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(d.artery(1).DiagramParms.TopMargin, 0.0f);
}

TEST_F(ArteryDialog, AFailedDirectionCheckReturnsToTheDirection)
{
    const std::vector<std::uint8_t> before = Stream(d.Network);
    auto dlg = open();
    dlg->pages()->setCurrentIndex(FontsPage);
    // Entry 2 is South-bound, and the bound label follows at once.
    pick(*dlg, "OrientationOfRight", 2);
    EXPECT_EQ(text(*dlg, "BoundLabel"), "South-bound");
    // The first direction check is answered No.
    d.Prompter.Answers = {TAnswer::No};
    dlg->accept();
    ASSERT_EQ(d.Prompter.Asked.size(), 1u);
    // Exactly one question is asked, and it is the changed-forward-direction text.
    EXPECT_EQ(d.Prompter.Asked[0].Text, ChangedForwardText);
    EXPECT_TRUE(dlg->isVisible());
    // The dialog returns to the artery page with focus on the direction box, and the network stays
    // unchanged.
    EXPECT_EQ(dlg->pages()->currentIndex(), ArteryPage);
    EXPECT_EQ(dlg->focusWidget(), child(*dlg, "OrientationOfRight"));
    EXPECT_EQ(Stream(d.Network), before);

    // Yes the second time: the direction is stored.
    dlg->accept();
    // This accept closes the dialog and stores South as the forward direction.
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(d.artery(1).ArterialParms.ForwardDirection, DirSouth);
}

TEST_F(ArteryDialog, ControlsFollowTheTypeCentringAndScales)
{
    // Centring is off so that the margin fields start enabled.
    d.artery(1).DiagramParms.CenterDiagramOnPage = false;
    auto dlg = open();
    // The default diagram type shows the horizontal scale, hides the ring option, and disables the
    // platoon fields.
    EXPECT_FALSE(child(*dlg, "HScale")->isHidden());
    EXPECT_TRUE(child(*dlg, "BothRingsAllCycles")->isHidden());
    EXPECT_FALSE(child(*dlg, "FeetPerVehicle")->isEnabled());
    EXPECT_FALSE(child(*dlg, "PlatoonDispersion")->isEnabled());
    EXPECT_FALSE(child(*dlg, "ShowFlowRight")->isEnabled());

    // Type 1 enables the platoon fields; type 2 hides both horizontal-scale controls and shows the
    // ring option.
    child<QAbstractButton>(*dlg, "TypeOfDiagram1")->click();
    EXPECT_TRUE(child(*dlg, "FeetPerVehicle")->isEnabled());
    EXPECT_TRUE(child(*dlg, "PlatoonDispersion")->isEnabled());
    EXPECT_TRUE(child(*dlg, "ShowFlowRight")->isEnabled());
    child<QAbstractButton>(*dlg, "TypeOfDiagram2")->click();
    EXPECT_TRUE(child(*dlg, "HScale")->isHidden());
    EXPECT_TRUE(child(*dlg, "AutoHScale")->isHidden());
    EXPECT_FALSE(child(*dlg, "BothRingsAllCycles")->isHidden());

    EXPECT_TRUE(child(*dlg, "LeftMargin")->isEnabled());
    child<QAbstractButton>(*dlg, "CenterDiagramOnPage")->click();
    EXPECT_FALSE(child(*dlg, "LeftMargin")->isEnabled());
    EXPECT_FALSE(child(*dlg, "TopMarginLabel")->isEnabled());

    // Leaving the height shows the vertical scale it gives; locked, it stays.
    DiagramParmRecord preview = d.artery(1).DiagramParms;
    preview.Height = 8.5f;
    // The expected scale is computed from a copy with height 8.5 and formatted to two places, as
    // the field shows it.
    const QString scale =
        QString::number(PreviewVerticalScale(d.Network, preview, d.Prefs), 'f', 2);
    // This guard makes sure the later match is caused by the edit, not by a value that was already
    // there.
    ASSERT_NE(child<QLineEdit>(*dlg, "VScale")->text(), scale);
    auto *height = child<QLineEdit>(*dlg, "HeightEdit");
    height->setText(QStringLiteral("8.5"));
    // setText does not emit editingFinished, so it is emitted by hand as leaving the field would.
    emit height->editingFinished();
    EXPECT_EQ(child<QLineEdit>(*dlg, "VScale")->text(), scale);
    // Picking entry 0 locks the scale: later heights leave it alone but still reach values().
    pick(*dlg, "AutoVScale", 0);
    height->setText(QStringLiteral("4"));
    emit height->editingFinished();
    EXPECT_EQ(child<QLineEdit>(*dlg, "VScale")->text(), scale);
    EXPECT_EQ(dlg->values().Diagram.Height, 4.0f);
}

TEST(ArteryDialogFonts, TheNearestSizeIsChosen)
{
    // The sizes are zero-padded strings compared as numbers. 11 lies as near 10 as 12 and gives
    // the first, index 1. 13 gives 12, index 2. 2 gives the smallest, index 0. An empty list gives
    // -1.
    const QStringList sizes {"08", "10", "12"};
    EXPECT_EQ(NearestFontSize(sizes, 11), 1);
    EXPECT_EQ(NearestFontSize(sizes, 13), 2);
    EXPECT_EQ(NearestFontSize(sizes, 2), 0);
    EXPECT_EQ(NearestFontSize({}, 11), -1);
    // The scalable list has 17 sizes, from "08" to "72".
    EXPECT_EQ(ScalableFontSizes().size(), 17);
    EXPECT_EQ(ScalableFontSizes().front(), "08");
    EXPECT_EQ(ScalableFontSizes().back(), "72");
}

// Left-hand traffic changes no text here: the direction names are not turns.
TEST_F(ArteryDialog, LeftHandTrafficKeepsTheDirectionTexts)
{
    // Collects every button, label and combo-box entry text into one list for comparison.
    const auto texts = [this] {
        auto dlg = open();
        QStringList all;
        for (const QAbstractButton *b : dlg->findChildren<QAbstractButton *>())
            all << b->text();
        for (const QLabel *l : dlg->findChildren<QLabel *>())
            all << l->text();
        for (const QComboBox *c : dlg->findChildren<QComboBox *>())
            for (int i = 0; i < c->count(); ++i)
                all << c->itemText(i);
        return all;
    };
    const QStringList right = texts();
    // DriveRule 1 sets left-hand traffic.
    d.Prefs.Layout.DriveRule = 1;
    const QStringList left = texts();
    EXPECT_EQ(left, right);
    EXPECT_TRUE(left.contains("Right-bound"));
    EXPECT_TRUE(left.contains("Show all-&clipped band"));
}

class ArteryDialogWindow : public ThreeArteriesWindowTest
{
protected:
    void SetUp() override
    {
        ThreeArteriesWindowTest::SetUp();
        // Every test here starts with three arteries open.
        openThreeArteries();
    }
};

TEST_F(ArteryDialogWindow, F6OpensItOnTheActiveArteryAndTheCaptionFollows)
{
    // Making the second child active means F6 should open Artery 2.
    window->mdiArea()->setActiveSubWindow(children()[1]);
    QAction *f6 = window->commands().action(TCommand::ViewDiagramParameters);
    EXPECT_EQ(f6->shortcut(), QKeySequence(Qt::Key_F6));
    ASSERT_TRUE(f6->isEnabled());
    // withDialog runs the trigger, then acts on the dialog it opened.
    withDialog<TArterialDiagramDlg>(
        [&] { f6->trigger(); },
        [](TArterialDiagramDlg &dlg) {
            EXPECT_EQ(dlg.values().Arterial.DiagramName, "Artery 2");
            child<QLineEdit>(dlg, "NameOfDiagram")->setText(QStringLiteral("Main Street"));
            dlg.accept();
        });
    // The child's caption follows the new name, and undoing from the Edit menu restores the old
    // one.
    EXPECT_EQ(childCaptions()[1], "Main Street");
    EXPECT_TRUE(window->document().Modified);
    choose(QStringLiteral("&Edit"), QStringLiteral("&Undo Diagram Change"));
    EXPECT_EQ(childCaptions()[1], "Artery 2");
}

TEST_F(ArteryDialogWindow, ADoubleClickOutsideTheIntersectionsOpensIt)
{
    // The request from the third child's form opens the dialog on Artery 3.
    withDialog<TArterialDiagramDlg>([&] { emit form(2)->editDiagramRequested(); },
                                    [](TArterialDiagramDlg &dlg) {
                                        EXPECT_EQ(dlg.values().Arterial.DiagramName, "Artery 3");
                                        dlg.reject();
                                    });
    // Cancelling adds nothing to the undo list.
    EXPECT_TRUE(window->undoList().empty());
}

} // namespace
} // namespace korva::test
