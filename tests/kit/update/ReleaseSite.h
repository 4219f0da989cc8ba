#pragma once

#include "update/UpdateSource.h"

#include <QTcpServer>

/// A release that prints "new". Started as the query server, as the update checks it, it reads the request and runs
/// the shell line `introduction`.
QString scriptedRelease(const QString &path, const QByteArray &introduction);
/// A scripted release that introduces itself as this version.
QString releaseIntroducedAs(const QString &path, const QByteArray &version);

/// A download site on loopback, with a signing key of its own. It answers while the event loop runs.
class ReleaseSite
{
public:
    ReleaseSite();

    /// Serves the file as this version, signed by the project's own script.
    void publish(const QString &executable, const QString &version, const QString &notes = {});
    /// A copy at `executable` that was built for this site.
    UpdateSource source(const QString &executable, const QString &version) const;

    /// The served file of this name: "feed.json", "feed.json.sig" or "tessarune".
    QString file(const QString &name) const;
    /// From now on the executable's download breaks off halfway.
    void cutDownloads() { m_cutsDownloads = true; }
    void close() { m_server.close(); }

private:
    QString address(const QString &name) const;
    void answer(QTcpSocket &client) const;

    QTcpServer m_server;
    quint16 m_port = 0;
    QString m_folder;
    QByteArray m_publicKey;
    bool m_cutsDownloads = false;
};
