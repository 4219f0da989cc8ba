#include "update/Transfer.h"

#include "base/Literals.h"
#include "update/Release.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>
#include <optional>

namespace {

constexpr std::chrono::milliseconds longestSilence = 30s;
constexpr qint64 bufferBytes = 1 << 20;

struct Progress {
    qint64 received = 0;
    std::optional<QString> refusal;
};

int statusOf(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

TransferResult resultOf(const QNetworkReply &reply, const Progress &progress)
{
    if (progress.refusal)
        return Failure{UpdateError{*progress.refusal}};
    if (statusOf(reply) == 0)
        return Failure{UpdateError{reply.errorString(), UpdateError::Code::unreachable}};
    if (statusOf(reply) != 200)
        return Failure{UpdateError{u"The download site answered with error %1."_s.arg(statusOf(reply))}};
    if (reply.error() != QNetworkReply::NoError)
        return Failure{UpdateError{u"The download was cut off. Nothing was changed."_s}};
    return {};
}

} // namespace

void transfer(QNetworkAccessManager &network, const QUrl &address, qint64 limit,
              std::function<Result<>(const QByteArray &)> receive, std::function<void(const TransferResult &)> done)
{
    QNetworkRequest request(address);
    request.setTransferTimeout(int(longestSilence.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply *const reply = network.get(request);
    reply->setReadBufferSize(bufferBytes);

    const auto progress = std::make_shared<Progress>();
    const auto refuse = [reply, progress](const QString &reason) {
        progress->refusal = reason;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::redirected, reply, [=](const QUrl &target) {
        if (isSecureAddress(target))
            emit reply->redirectAllowed();
        else
            refuse(u"The download site led to an insecure address, which was not followed."_s);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [=, receive = std::move(receive)] {
        const QByteArray bytes = reply->readAll();
        if (progress->refusal || statusOf(*reply) != 200)
            return;
        progress->received += bytes.size();
        if (progress->received > limit)
            refuse(u"The download site sent more than it should, so nothing of it was used."_s);
        else if (const auto taken = receive(bytes); !taken)
            refuse(taken.error());
    });
    // Queued, so that `done` never runs from inside `receive`'s own abort.
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [=, done = std::move(done)] {
            reply->deleteLater();
            done(resultOf(*reply, *progress));
        },
        Qt::QueuedConnection);
}
