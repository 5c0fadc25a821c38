// Looking for a newer version, with the feed in a local file: no network.

#include "app/UpdateCheck.h"

#include "settings/SettingsEntries.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace korva::test {
namespace {

// Tests the update feed parser and the update check against a feed file written into a temporary
// folder, with a scripted prompter in place of the user and a recording URL opener in place of a
// browser. The parser test runs a table of feed texts through ParseUpdateFeed against kCurrent,
// version 6.0. The fixture gives the check a settings store in that folder, a way to reach the
// prompter, and the opener. Each test names a feed in the settings, starts a check, waits for its
// finished signal and then reads back what was asked, opened and stored.
const QVersionNumber kCurrent(6, 0);

// Only a strictly newer version whose downloads page is an http or https address with a host is
// offered. Equal or older versions, other schemes, a page with no host, a missing page, a version
// that is not a number, and texts that are not a JSON object all give no offer.
TEST(UpdateFeed, OffersOnlyANewerVersionWithAWebPage)
{
    // One feed uses the json delimiter because its text holds a closing parenthesis followed by a
    // quote, which would end a plain R"( string early.
    const struct
    {
        const char *Feed;
        const char *Offered; // nullptr: no offer
    } cases[] = {
        {R"({"version": "6.1", "downloads": "https://korvara.example/downloads"})", "6.1"},
        {R"({"version": "7", "downloads": "http://korvara.example/"})", "7"},
        {R"({"version": "6.0", "downloads": "https://korvara.example/"})", nullptr},
        {R"({"version": "5.9.9", "downloads": "https://korvara.example/"})", nullptr},
        {R"({"version": "6.1", "downloads": "file:///etc/passwd"})", nullptr},
        {R"json({"version": "6.1", "downloads": "javascript:alert(1)"})json", nullptr},
        {R"({"version": "6.1", "downloads": "https://"})", nullptr},
        {R"({"version": "6.1"})", nullptr},
        {R"({"version": "latest", "downloads": "https://korvara.example/"})", nullptr},
        {R"(["6.1", "https://korvara.example/"])", nullptr},
        {"6.1\nhttps://korvara.example/", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<TUpdateOffer> offer = ParseUpdateFeed(QByteArray(c.Feed), kCurrent);
        // ASSERT stops at the first case whose presence of an offer disagrees, so the version is
        // compared only for a real offer. Streaming the feed text names the failing case.
        ASSERT_EQ(offer.has_value(), c.Offered != nullptr) << c.Feed;
        if (offer) {
            EXPECT_EQ(offer->Version, QString::fromLatin1(c.Offered)) << c.Feed;
        }
    }
}

class UpdateCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        store = std::make_unique<TSettingsStore>(m_dir.filePath(QStringLiteral("Korvara.ini")));
        // The check reaches the prompter through this function, which returns the fixture's own
        // member, so every message it shows lands in prompter.Asked.
        check =
            std::make_unique<TUpdateCheck>(*store, [this]() -> TPrompter & { return prompter; });
        check->setCurrentVersion(kCurrent);
        // Recording the URL and reporting success stands in for a browser, so tests can assert
        // which page a Yes would open without leaving the process.
        check->setUrlOpener([this](const QUrl &url) {
            opened.push_back(url);
            return true;
        });
    }

    // A feed file with the text, named in the settings.
    void useFeed(const QByteArray &text, bool allowed = true, std::int64_t lastCheck = 0)
    {
        const QString feed = m_dir.filePath(QStringLiteral("feed.json"));
        QFile file(feed);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        // The settings hold whether checks are allowed, the last check time in seconds since the
        // epoch, and the feed as a file URL. A lastCheck of 0 lies far in the past, so an
        // automatic check is due.
        store->write(settings::UpdateCheck,
                     TUpdateCheckSettings {allowed, lastCheck,
                                           QUrl::fromLocalFile(feed).toString().toStdString()});
    }

    void waitUntilFinished()
    {
        // The spy is attached after the check has started. This works only because the check is
        // still running here, which the next line asserts, and finished arrives through the event
        // loop that wait() runs for up to 5000 ms.
        QSignalSpy finished(check.get(), &TUpdateCheck::finished);
        ASSERT_TRUE(check->isRunning());
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_FALSE(check->isRunning());
    }

    std::vector<std::string> askedTexts() const
    {
        std::vector<std::string> texts;
        for (const TAsked &asked : prompter.Asked)
            texts.push_back(asked.Text);
        return texts;
    }

    const QByteArray newer = R"({"version": "6.1", "downloads": "https://korvara.example/get"})";
    // Members are destroyed in reverse order, so the check goes before the prompter and store it
    // refers to, and the temporary folder outlives the settings file inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<TSettingsStore> store;
    TScriptedPrompter prompter;
    std::unique_ptr<TUpdateCheck> check;
    std::vector<QUrl> opened;
};

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedAndYesOpensItsPage)
{
    useFeed(newer);
    // This is taken before the check starts, so a LastCheck at or above it must have been stamped
    // by this check.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    check->checkNow();
    waitUntilFinished();
    // No answer is scripted, yet the page is opened below, so the scripted prompter's reply with
    // an empty queue acts as Yes.
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Confirmation);
    EXPECT_EQ(prompter.Asked[0].Text,
              "Korvara 6.1 is available.\r\nWould you like to open the downloads page?");
    EXPECT_EQ(prompter.Asked[0].Buttons, unsigned(BtnYes | BtnNo));
    EXPECT_EQ(opened, std::vector<QUrl> {QUrl(QStringLiteral("https://korvara.example/get"))});
    EXPECT_GE(store->read(settings::UpdateCheck).LastCheck, before);
}

TEST_F(UpdateCheckTest, NoOpensNothing)
{
    useFeed(newer);
    // This is queued before the check so that the confirmation receives No.
    prompter.Answers.push_back(TAnswer::No);
    check->checkNow();
    waitUntilFinished();
    EXPECT_EQ(prompter.Asked.size(), 1u);
    EXPECT_TRUE(opened.empty());
}

TEST_F(UpdateCheckTest, AskedChecksSayWhatTheyFound)
{
    useFeed(R"({"version": "6.0", "downloads": "https://korvara.example/get"})");
    check->checkNow();
    waitUntilFinished();
    EXPECT_EQ(askedTexts(), std::vector<std::string> {"This is the latest version of Korvara."});

    prompter.Asked.clear();
    // Deleting the feed file makes the next check fail. The error text is tested only as a prefix,
    // through rfind at position 0.
    QFile::remove(m_dir.filePath(QStringLiteral("feed.json")));
    check->checkNow();
    waitUntilFinished();
    ASSERT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(prompter.Asked[0].Kind, TMessageKind::Error);
    EXPECT_EQ(prompter.Asked[0].Text.rfind("Unable to check for updates.\r\n", 0), 0u);
    EXPECT_TRUE(opened.empty());

    prompter.Asked.clear();
    // Default settings have no feed address, so the check refuses at once. It never starts, needs
    // no wait, and reports through the prompter before checkNow returns.
    store->write(settings::UpdateCheck, TUpdateCheckSettings {});
    check->checkNow();
    EXPECT_FALSE(check->isRunning());
    EXPECT_EQ(askedTexts(),
              std::vector<std::string> {"No address is set for checking for updates."});
}

// The automatic check runs only when allowed and due, and is quiet unless
// it has something to offer.
TEST_F(UpdateCheckTest, TheAutomaticCheckIsQuietAndRare)
{
    // When checks are not allowed, nothing starts.
    useFeed(newer, false);
    check->startAutomatic();
    EXPECT_FALSE(check->isRunning());

    // A check made 60 s ago is not yet due, so nothing starts.
    useFeed(newer, true, QDateTime::currentSecsSinceEpoch() - 60);
    check->startAutomatic();
    EXPECT_FALSE(check->isRunning());

    // This check is due but finds no newer version, so it finishes silently, unlike the asked
    // check of the same feed above.
    useFeed(R"({"version": "6.0", "downloads": "https://korvara.example/get"})", true, 0);
    check->startAutomatic();
    waitUntilFinished();
    EXPECT_TRUE(prompter.Asked.empty());

    useFeed(newer, true, 0);
    check->startAutomatic();
    waitUntilFinished();
    // prompter.Asked was still empty before this check, so exactly one question and one opened
    // page come from it.
    EXPECT_EQ(prompter.Asked.size(), 1u);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(UpdateCheckTest, ACancelledCheckAsksNothing)
{
    useFeed(newer);
    check->checkNow();
    ASSERT_TRUE(check->isRunning());
    // The spy is attached before cancel so that a late finished would still be counted.
    QSignalSpy finished(check.get(), &TUpdateCheck::finished);
    check->cancel();
    EXPECT_FALSE(check->isRunning());
    // Five rounds of event processing give any queued result of the cancelled check a chance to
    // arrive. None may finish, ask or stamp LastCheck, which stays the 0 that useFeed wrote.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(prompter.Asked.empty());
    EXPECT_EQ(store->read(settings::UpdateCheck).LastCheck, 0);
}

} // namespace
} // namespace korva::test
