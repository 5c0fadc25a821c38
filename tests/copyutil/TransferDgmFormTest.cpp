// KorvaCopy's window, headless.

#include "copyutil/TransferDgmMainForm.h"
#include "files/DiagramStream.h"
#include "model/DriveRule.h"
#include "settings/SettingsStore.h"
#include "support/CopyNetworks.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace korva::test {
namespace {

namespace fs = std::filesystem;

// Drives the copy window without a user: each test builds it from a settings file written the way
// the main program keeps one, then sets check states and text boxes, clicks buttons and reads back
// texts, checks, enabled states and files. SetUp gives every test its own temporary folder named
// by process id and test name and empties it before and after. writeFile saves generated diagrams
// there and settingsFile saves preferences and recent files, both before the form is built. A
// scripted prompter stands in for message boxes, and the copy test checks that the settings file
// is left as it was.
class TransferDgmFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path()
            / ("korva-copyutil-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removing first clears a folder left by an earlier run that had the same process id.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    QString path(const std::string &name) const
    {
        return QString::fromStdString((m_dir / name).string());
    }

    // A settings file as KorvaWin leaves it.
    QString settingsFile(int driveRule, const QStringList &recent = {}) const
    {
        TSettingsStore store(path("settings.ini"));
        // Only the drive rule, meters as the distance unit and the recent files are set; the rest
        // keeps the TPreferences defaults.
        TPreferences prefs;
        prefs.Layout.DriveRule = static_cast<std::uint8_t>(driveRule);
        prefs.Units.DistanceUnit = UnitMeters;
        store.savePreferences(prefs);
        store.setRecentFiles(recent);
        store.sync();
        return path("settings.ini");
    }

    void writeFile(const std::string &name, const std::vector<TArteryPlan> &arteries, int seed)
    {
        TByteWriter out;
        WriteDiagramStream(out, CopyNetwork(arteries, seed), 13);
        std::ofstream(m_dir / name, std::ios::binary)
            .write(reinterpret_cast<const char *>(out.bytes().data()),
                   static_cast<long>(out.bytes().size()));
    }

    static QByteArray Contents(const QString &file)
    {
        QFile f(file);
        // Yields an empty array when the file cannot be opened.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QListWidgetItem *Item(TTransferDgmForm &form, int i)
    {
        return form.SelectedParametersCheckListBox->item(i);
    }

    // Lists the indices of checked items, headers included.
    static std::vector<int> Checked(TTransferDgmForm &form)
    {
        std::vector<int> checked;
        for (int i = 0; i < ParameterItemCount; ++i)
            if (Item(form, i)->checkState() == Qt::Checked)
                checked.push_back(i);
        return checked;
    }

    fs::path m_dir;
};

TEST_F(TransferDgmFormTest, ShowsTheTextsAndTheParameterList)
{
    const TSettingsStore settings(settingsFile(RightHandTraffic));
    TTransferDgmForm form(settings);
    EXPECT_EQ(form.windowTitle(), "Copy Korvara 6.0 Intersection Parameters");
    QStringList labels;
    for (QLabel *label : form.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Copy Selected Korvara 6.0 Intersection Parameters"));
    EXPECT_TRUE(labels.contains("&From Diagram File:"));
    EXPECT_TRUE(labels.contains("&To Diagram File:"));
    EXPECT_TRUE(labels.contains("&Selected Parameters:"));
    EXPECT_EQ(form.FromFile->maxLength(), 260);
    EXPECT_EQ(form.CheckAllBtn->text(), "&Check All");
    EXPECT_EQ(form.ClearAllBtn->text(), "Clear &All");
    EXPECT_EQ(form.DoTransferBtn->text(), "Copy");
    EXPECT_FALSE(form.DoTransferBtn->isEnabled());

    ASSERT_EQ(form.SelectedParametersCheckListBox->count(), ParameterItemCount);
    for (int i = 0; i < ParameterItemCount; ++i) {
        EXPECT_EQ(Item(form, i)->text().toStdString(), ParameterItemText(i));
        // Items 0, 7 and 17 are bold: they head the three groups.
        EXPECT_EQ(Item(form, i)->font().bold(), i == 0 || i == 7 || i == 17) << i;
    }
}

TEST_F(TransferDgmFormTest, AHeaderChecksAndClearsItsGroup)
{
    const TSettingsStore settings(settingsFile(RightHandTraffic));
    TTransferDgmForm form(settings);
    // Checking item 3 alone leaves its header 0 unchecked.
    Item(form, 3)->setCheckState(Qt::Checked);
    // Checking header 7 checks its whole group, 8 to 16.
    Item(form, 7)->setCheckState(Qt::Checked);
    EXPECT_EQ(Checked(form), (std::vector<int> {3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    Item(form, 17)->setCheckState(Qt::Checked);
    // Unchecking header 7 clears 8 to 16 but leaves 3 and the group under 17.
    Item(form, 7)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Checked(form), (std::vector<int> {3, 17, 18, 19, 20}));
    // The selection holds bits for items but not headers: 8 + 262144 + 524288 + 1048576 for 3, 18,
    // 19 and 20, with no bit for 17.
    EXPECT_EQ(form.selection().to_ulong(), (1ul << 3) | (1ul << 18) | (1ul << 19) | (1ul << 20));
}

TEST_F(TransferDgmFormTest, CheckAllAndClearAllKeepTheScrollPosition)
{
    const TSettingsStore settings(settingsFile(RightHandTraffic));
    TTransferDgmForm form(settings);
    // A small window makes the list scroll, which the scroll check needs.
    form.resize(400, 240);
    form.show();
    QScrollBar *scroll = form.SelectedParametersCheckListBox->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 2);
    scroll->setValue(2);
    form.CheckAllBtn->click();
    EXPECT_EQ(Checked(form).size(), std::size_t {ParameterItemCount});
    EXPECT_EQ(scroll->value(), 2);
    form.ClearAllBtn->click();
    EXPECT_TRUE(Checked(form).empty());
    EXPECT_EQ(scroll->value(), 2);
}

TEST_F(TransferDgmFormTest, CopyIsEnabledExactlyWithAnItemAndBothFiles)
{
    const TSettingsStore settings(settingsFile(RightHandTraffic));
    writeFile("A.Dgm", {{"Main", DirNorth, {1}}}, 1);
    writeFile("B.Dgm", {{"Main", DirNorth, {1}}}, 2);
    TTransferDgmForm form(settings);
    form.FromFile->setText(path("A.Dgm"));
    form.ToFile->setText(path("B.Dgm"));
    // Both files exist, but no item is checked yet.
    EXPECT_FALSE(form.DoTransferBtn->isEnabled());
    Item(form, 18)->setCheckState(Qt::Checked);
    EXPECT_TRUE(form.DoTransferBtn->isEnabled());
    // C.Dgm does not exist, which disables Copy.
    form.ToFile->setText(path("C.Dgm"));
    EXPECT_FALSE(form.DoTransferBtn->isEnabled());
    form.ToFile->setText(path("B.Dgm"));
    form.ClearAllBtn->click();
    EXPECT_FALSE(form.DoTransferBtn->isEnabled());
}

TEST_F(TransferDgmFormTest, LeavingABoxWithoutExtensionAddsDgm)
{
    const TSettingsStore settings(settingsFile(RightHandTraffic));
    TTransferDgmForm form(settings);
    const std::pair<QString, QString> cases[] = {
        {"/data/Plan A", "/data/Plan A.Dgm"},
        {"/data/Plan.B", "/data/Plan.B"},
        {"", ""},
    };
    // Only a name with no extension gets .Dgm; Plan.B keeps its own and an empty box stays empty.
    for (const auto &[typed, left] : cases) {
        form.ToFile->setText(typed);
        emit form.ToFile->editingFinished();
        EXPECT_EQ(form.ToFile->text(), left);
    }
}

TEST_F(TransferDgmFormTest, BrowsingStartsAtTheBoxOrKorvaWinsLatestFile)
{
    const TSettingsStore settings(
        settingsFile(RightHandTraffic, {"/plans/PM.Dgm", "/plans/AM.Dgm"}));
    TTransferDgmForm form(settings);
    // An empty box starts at the first recent file; a typed name takes its place.
    EXPECT_EQ(form.browseStart(form.FromFile), "/plans/PM.Dgm");
    form.FromFile->setText("/other/Noon.Dgm");
    EXPECT_EQ(form.browseStart(form.FromFile), "/other/Noon.Dgm");
}

TEST_F(TransferDgmFormTest, BrowsingOffersExistingDiagramFilesAndFillsTheBox)
{
    writeFile("AM.Dgm", {{"Main", DirNorth, {1}}}, 1);
    writeFile("PM.Dgm", {{"Main", DirNorth, {1}}}, 2);
    const TSettingsStore settings(settingsFile(RightHandTraffic, {path("AM.Dgm")}));
    TTransferDgmForm form(settings);
    form.show();
    QString title, folder;
    QStringList filters;
    // The modal dialog blocks the click; this zero-delay timer runs inside the dialog's event
    // loop, records its settings and accepts PM.Dgm. An ASSERT failing here leaves only the
    // lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        folder = dialog->directory().absolutePath();
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->defaultSuffix(), "Dgm");
        dialog->selectFile(path("PM.Dgm"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    form.ToBrowseBtn->click();
    EXPECT_EQ(title, "Select To Diagram File:");
    EXPECT_EQ(filters, QStringList({"Korvara 6.0 (*.Dgm)"}));
    // The dialog opens in the folder of the latest recent file, AM.Dgm.
    EXPECT_EQ(folder, QString::fromStdString(m_dir.string()));
    EXPECT_EQ(form.ToFile->text(), path("PM.Dgm"));
}

TEST_F(TransferDgmFormTest, LeftHandTrafficMirrorsTheTurnTexts)
{
    const TSettingsStore settings(settingsFile(LeftHandTraffic));
    TTransferDgmForm form(settings);
    // The form takes its preferences from the settings file.
    EXPECT_EQ(form.prefs().Layout.DriveRule, LeftHandTraffic);
    EXPECT_EQ(form.prefs().Units.DistanceUnit, UnitMeters);
    // Under left-hand traffic the right-turn item reads Left-Turn; texts without a turn stay as
    // they are.
    EXPECT_EQ(Item(form, ItemRightTurnOnRed)->text(), "Left-Turn on Red after Stop indicators");
    EXPECT_EQ(Item(form, ItemNames)->text(), "Intersection Names");
}

TEST_F(TransferDgmFormTest, CopyWritesTheToFileAndNeverTheSettings)
{
    const QString ini = settingsFile(LeftHandTraffic, {path("A.Dgm")});
    const QByteArray stored = Contents(ini);
    // The settings file's bytes and time are taken before any form exists, to compare once it is
    // gone.
    const auto storedTime = fs::last_write_time(ini.toStdString());
    writeFile("A.Dgm", {{"Main", DirNorth, {1, 2}}}, 1);
    writeFile("B.Dgm", {{"Main", DirNorth, {1, 2}}}, 2);
    const QByteArray before = Contents(path("B.Dgm"));
    {
        // The inner scope destroys the form and store before the settings are compared, so
        // anything they write on destruction is caught.
        const TSettingsStore settings(ini);
        TTransferDgmForm form(settings);
        // Notes whether the wait cursor was up while a message was shown.
        struct TCursorPrompter : TScriptedPrompter
        {
            // Records whether an override cursor is set at the moment a message is asked, then
            // answers as the scripted prompter does.
            TAnswer ask(TMessageKind kind, const std::string &text, unsigned buttons,
                        int topic) override
            {
                WaitCursorShown |= QApplication::overrideCursor() != nullptr;
                return TScriptedPrompter::ask(kind, text, buttons, topic);
            }
            bool WaitCursorShown = false;
        } prompter;
        form.setPrompter(&prompter);
        form.show();
        form.FromFile->setText(path("A.Dgm"));
        form.ToFile->setText(path("B.Dgm"));
        // Names on the two intersections make the two parameters the message counts.
        Item(form, ItemNames)->setCheckState(Qt::Checked);
        form.DoTransferBtn->click();

        ASSERT_EQ(prompter.Asked.size(), 1u);
        EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Information);
        // rfind from position 0 matches only at the start, so this checks the message's opening.
        EXPECT_EQ(prompter.Asked[0].Text.rfind("A total of 2 parameters were successfully copied "
                                               "from a total of 2 intersections in 1 diagrams",
                                               0),
                  0u);
        EXPECT_NE(Contents(path("B.Dgm")), before);
        EXPECT_TRUE(form.isVisible());
        // No wait cursor may be up while the message shows, and none may be left after.
        EXPECT_FALSE(prompter.WaitCursorShown);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // After the form and store are destroyed, the settings file has neither new bytes nor a new
    // time.
    EXPECT_EQ(Contents(ini), stored);
    EXPECT_EQ(fs::last_write_time(ini.toStdString()), storedTime);
}

} // namespace
} // namespace korva::test

// The Help button opens KorvaCopy.html of the help folder beside the program:
// the build puts the pages there, titled as the window.
TEST(KorvaCopyHelp, ThePageLiesBesideTheProgram)
{
    // KORVA_COPYUTIL_DIR comes from the build; the page's title must match the window title.
    QFile page(QString::fromUtf8(KORVA_COPYUTIL_DIR "/help/KorvaCopy.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(
        html.contains(QStringLiteral("<title>Copy Korvara 6.0 Intersection Parameters</title>")));
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(KORVA_COPYUTIL_DIR "/help/index.html")));
}
