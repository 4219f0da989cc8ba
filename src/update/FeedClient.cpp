#include "update/FeedClient.h"

#include "base/Literals.h"
#include "update/StagedUpdate.h"
#include "update/StartCheck.h"
#include "update/Transfer.h"

#include <QNetworkAccessManager>
#include <QTimer>

namespace {

constexpr qint64 feedLimit = 256 * 1024;
constexpr qint64 signatureBytes = 64;
constexpr qsizetype keyBytes = 32;
constexpr auto installRetryDelay = 250ms;

QUrl signatureAddress(QUrl feed)
{
    feed.setPath(feed.path() + u".sig"_s);
    return feed;
}

} // namespace

FeedClient::FeedClient(UpdateSource source, std::function<bool()> mayInstall)
    : m_source(std::move(source)),
      m_mayInstall(std::move(mayInstall)),
      m_network(std::make_unique<QNetworkAccessManager>())
{
}

FeedClient::~FeedClient() = default;

Result<> FeedClient::validate() const
{
    if (!isSecureAddress(m_source.feedAddress))
        return Failure{u"This copy's update feed is not a secure address."_s};
    if (m_source.publicKey.size() != keyBytes)
        return Failure{u"This copy's update key is not an Ed25519 key."_s};
    return {};
}

void FeedClient::check()
{
    if (std::exchange(m_isChecking, true))
        return;
    fetch(m_source.feedAddress, feedLimit, [this](const QByteArray &feed) {
        fetch(signatureAddress(m_source.feedAddress), signatureBytes, [this, feed](const QByteArray &signature) {
            conclude(readSignedFeed(feed, signature, m_source.publicKey));
        });
    });
}

void FeedClient::fetch(const QUrl &address, qint64 limit, std::function<void(const QByteArray &)> use)
{
    const auto contents = std::make_shared<QByteArray>();
    const auto receive = [contents](const QByteArray &bytes) -> Result<> {
        *contents += bytes;
        return {};
    };
    transfer(*m_network, address, limit, receive, [this, contents, use = std::move(use)](const TransferResult &result) {
        if (result)
            return use(*contents);
        m_isChecking = false;
        emit aborted(result.error());
    });
}

void FeedClient::conclude(const Result<Release> &release)
{
    m_isChecking = false;
    if (!release)
        emit aborted({release.error()});
    else if (release->platform != m_source.platform)
        emit aborted({u"The update feed is for %1, not for %2."_s.arg(release->platform, m_source.platform)});
    else if (release->isNewerThan(m_source.version))
        emit found(*release);
    else
        emit foundNothing();
}

void FeedClient::install(const Release &release)
{
    if (isInstalling())
        return;
    m_staged = std::make_unique<StagedUpdate>(release, m_source.executable);
    emit downloadStarted(release.length);
    const auto receive = [this](const QByteArray &bytes) {
        emit downloadAdvanced(bytes.size());
        return m_staged->append(bytes);
    };
    transfer(*m_network, release.address, release.length, receive,
             [this](const TransferResult &result) { result ? verifyDownload() : abandon(result.error()); });
}

void FeedClient::verifyDownload()
{
    emit verifying();
    if (const auto verified = m_staged->verify(); !verified)
        return abandon({verified.error()});
    // A copy that cannot even start must not take the place of one that runs.
    checkThatItStarts(m_staged->path(), m_staged->version(), this, [this](const Result<> &started) {
        if (!started)
            return abandon({started.error()});
        emit readyToInstall();
        installWhenAllowed();
    });
}

void FeedClient::installWhenAllowed()
{
    if (!m_mayInstall()) {
        if (!std::exchange(m_isWaiting, true))
            emit waitingToInstall();
        return QTimer::singleShot(installRetryDelay, this, &FeedClient::installWhenAllowed);
    }
    m_isWaiting = false;
    if (const auto replaced = m_staged->install(); !replaced)
        return abandon({replaced.error()});
    m_staged.reset();
    emit installed();
}

void FeedClient::abandon(const UpdateError &error)
{
    m_staged.reset();
    emit aborted(error);
}
