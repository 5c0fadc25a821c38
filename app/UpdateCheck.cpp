/*
 * Checks a JSON feed for a newer version and offers its downloads page. startAutomatic and
 * checkNow read the feed address from the settings store and pass it to start, which drops any
 * earlier request and sends one GET. When the reply ends, replyFinished stores the check time,
 * parses the answer with ParseUpdateFeed and asks through the prompter. m_asked is set by start
 * and decides whether a failure or an "up to date" result is reported; only a check the user asked
 * for reports them, while an offer is shown either way.
 */
#include "UpdateCheck.h"

#include "settings/SettingsEntries.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace korva {

namespace {

// A feed answer is a few dozen bytes; anything far larger is not one.
constexpr qint64 kMaxFeedSize = 64 * 1024;
// This is a per-transfer timeout: a feed that sends no data for 20 s ends with an error reply.
constexpr int kTimeoutMs = 20000;

const char *const kOfferText =
    "Korvara %1 is available.\r\nWould you like to open the downloads page?";
const char *const kUpToDateText = "This is the latest version of Korvara.";
const char *const kNoAddressText = "No address is set for checking for updates.";
const char *const kFailedText = "Unable to check for updates.\r\n%1";

} // namespace

std::optional<TUpdateOffer> ParseUpdateFeed(const QByteArray &feed, const QVersionNumber &current)
{
    // Anything that is not a JSON object gives an empty object, so version is empty and offered is
    // null. That includes a body cut short by the size limit.
    const QJsonObject object = QJsonDocument::fromJson(feed).object();
    const QString version = object.value(QStringLiteral("version")).toString();
    const QUrl downloads(object.value(QStringLiteral("downloads")).toString(), QUrl::StrictMode);
    const QVersionNumber offered = QVersionNumber::fromString(version);
    const QString scheme = downloads.scheme();
    // For example, with current 6.0, version "6.1" with an https page is offered. "6.0" or "5.9"
    // compares <= 0 and gives nothing, and so does a page with no host or with another scheme.
    if (offered.isNull() || QVersionNumber::compare(offered, current) <= 0 || !downloads.isValid()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        || downloads.host().isEmpty())
        return std::nullopt;
    return TUpdateOffer {offered.toString(), downloads};
}

TUpdateCheck::TUpdateCheck(TSettingsStore &store, TPrompterSource prompter, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_prompter(std::move(prompter))
    , m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
    , m_current(QVersionNumber::fromString(QCoreApplication::applicationVersion()))
{ }

TUpdateCheck::~TUpdateCheck()
{
    cancel();
}

void TUpdateCheck::startAutomatic()
{
    const TUpdateCheckSettings settings = m_store.read(settings::UpdateCheck);
    if (UpdateCheckDue(settings, QDateTime::currentSecsSinceEpoch()))
        start(QUrl(QString::fromStdString(settings.FeedAddress)), false);
}

void TUpdateCheck::checkNow()
{
    const TUpdateCheckSettings settings = m_store.read(settings::UpdateCheck);
    if (settings.FeedAddress.empty()) {
        tell(TMessageKind::Information, QString::fromLatin1(kNoAddressText));
        return;
    }
    start(QUrl(QString::fromStdString(settings.FeedAddress)), true);
}

void TUpdateCheck::cancel()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // Disconnecting comes before abort because abort emits finished at once. replyFinished must
    // not run, so finished() is never emitted after cancel.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void TUpdateCheck::start(const QUrl &feed, bool asked)
{
    // Only one request is kept, and an earlier one is dropped without a message.
    cancel();
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_asked = asked;
    QNetworkRequest request(feed);
    request.setTransferTimeout(kTimeoutMs);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &TUpdateCheck::replyFinished);
}

void TUpdateCheck::replyFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        if (m_asked)
            tell(TMessageKind::Error, QString::fromLatin1(kFailedText).arg(reply->errorString()));
        emit finished();
        return;
    }
    TUpdateCheckSettings settings = m_store.read(settings::UpdateCheck);
    // The time is stored whenever the feed answered without a network error, even when its content
    // gives no offer.
    settings.LastCheck = QDateTime::currentSecsSinceEpoch();
    m_store.write(settings::UpdateCheck, settings);

    const std::optional<TUpdateOffer> offer = ParseUpdateFeed(reply->read(kMaxFeedSize), m_current);
    if (offer) {
        const QString text = QString::fromLatin1(kOfferText).arg(offer->Version);
        if (m_prompter().ask(TMessageKind::Confirmation, text.toStdString(), BtnYes | BtnNo)
            == TAnswer::Yes)
            m_openUrl(offer->Downloads);
    } else if (m_asked) {
        tell(TMessageKind::Information, QString::fromLatin1(kUpToDateText));
    }
    emit finished();
}

void TUpdateCheck::tell(TMessageKind kind, const QString &text)
{
    m_prompter().ask(kind, text.toStdString(), BtnOk);
}

} // namespace korva
