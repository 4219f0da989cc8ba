#pragma once

#include "update/Release.h"
#include "update/UpdateError.h"
#include "update/UpdateSource.h"

#include <QObject>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class StagedUpdate;

/// Finds, downloads, verifies and installs an update. It shows nothing and asks nobody.
class FeedClient : public QObject
{
    Q_OBJECT

public:
    /// `mayInstall` is asked until it says yes, once a download is ready.
    FeedClient(UpdateSource source, std::function<bool()> mayInstall);
    ~FeedClient() override;

    /// Whether the build's feed address and key can be used at all.
    Result<> validate() const;

    /// Ends in `found`, `foundNothing` or `aborted`. Does nothing while a check is under way.
    void check();
    /// Ends in `installed` or `aborted`.
    void install(const Release &release);
    bool isInstalling() const { return m_staged != nullptr; }

signals:
    void found(const Release &release);
    void foundNothing();
    void aborted(const UpdateError &error);

    void downloadStarted(qint64 length);
    void downloadAdvanced(qint64 bytes);
    void verifying();
    void readyToInstall();
    /// The download is ready, and waits until an action in progress has ended.
    void waitingToInstall();
    void installed();

private:
    void fetch(const QUrl &address, qint64 limit, std::function<void(const QByteArray &)> use);
    void conclude(const Result<Release> &release);
    void verifyDownload();
    void installWhenAllowed();
    void abandon(const UpdateError &error);

    UpdateSource m_source;
    std::function<bool()> m_mayInstall;
    std::unique_ptr<StagedUpdate> m_staged;
    std::unique_ptr<QNetworkAccessManager> m_network;
    bool m_isChecking = false;
    bool m_isWaiting = false;
};
