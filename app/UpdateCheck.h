#pragma once

// Looking for a newer version: on request from the Help menu, or once a day
// after start-up when the user allows it. The feed named in the settings
// answers {"version": "6.1", "downloads": "https://..."}; a newer version is
// offered through the prompter, and Yes opens the downloads page.

#include "model/Prompter.h"

#include <QObject>
#include <QUrl>
#include <QVersionNumber>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace korva {

class TSettingsStore;

struct TUpdateOffer
{
    QString Version;
    QUrl Downloads;
};

// An offer when the feed names a version above the current one and an
// http or https downloads page; nothing for anything else.
std::optional<TUpdateOffer> ParseUpdateFeed(const QByteArray &feed, const QVersionNumber &current);

class TUpdateCheck : public QObject
{
    Q_OBJECT
public:
    using TPrompterSource = std::function<TPrompter &()>;
    using TUrlOpener = std::function<bool(const QUrl &)>;

    TUpdateCheck(TSettingsStore &store, TPrompterSource prompter, QObject *parent = nullptr);
    ~TUpdateCheck() override;

    // The desktop's browser unless set.
    void setUrlOpener(TUrlOpener opener) { m_openUrl = std::move(opener); }
    // The application's version unless set.
    void setCurrentVersion(const QVersionNumber &version) { m_current = version; }

    // After the main window shows: checks quietly when allowed and due.
    void startAutomatic();
    // The Help menu's command: checks now and always says what it found.
    void checkNow();
    // Drops a check under way (at shutdown); nothing is asked.
    void cancel();
    bool isRunning() const { return m_reply != nullptr; }

signals:
    // A check ended (not after cancel).
    void finished();

private:
    void start(const QUrl &feed, bool asked);
    void replyFinished();
    void tell(TMessageKind kind, const QString &text);

    TSettingsStore &m_store;
    TPrompterSource m_prompter;
    TUrlOpener m_openUrl;
    QVersionNumber m_current;
    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr; // the check under way
    bool m_asked = false;
};

} // namespace korva
