#pragma once

#include "base/Result.h"

#include <QUrl>

/// The one release that a feed names.
struct Release {
    QString version;
    QString platform;
    QString notes;
    QUrl address;
    qint64 length = 0;
    QByteArray sha256;

    bool isNewerThan(const QString &currentVersion) const;
};

/// The release in a feed. Nothing of the feed is parsed unless the detached signature holds.
Result<Release> readSignedFeed(const QByteArray &feed, const QByteArray &signature, const QByteArray &publicKey);

/// HTTPS anywhere, or HTTP on this machine.
bool isSecureAddress(const QUrl &address);
