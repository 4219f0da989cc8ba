#include "kit/update/ReleaseSite.h"

#include "base/Files.h"
#include "base/Shell.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"

#include <QDir>
#include <QTcpSocket>

QString scriptedRelease(const QString &path, const QByteArray &introduction)
{
    return writeFile(
        path, "#!/bin/sh\nif [ \"$1\" = mcp ]; then\nread -r request\n" + introduction + "\nexit 0\nfi\necho new\n");
}

QString releaseIntroducedAs(const QString &path, const QByteArray &version)
{
    return scriptedRelease(
        path, R"(echo '{"jsonrpc":"2.0","id":1,"result":{"serverInfo":{"version":")" + version + R"("}}}')");
}

ReleaseSite::ReleaseSite()
{
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    m_port = m_server.serverPort();
    m_folder = Sandbox::root() + u"/site-%1"_s.arg(m_port);
    QDir().mkpath(m_folder);
    EXPECT_TRUE(Shell::outputOf(Shell::run(
        u"/usr/bin/openssl"_s, {u"genpkey"_s, u"-algorithm"_s, u"ed25519"_s, u"-out"_s, m_folder + u".key"_s}, 60s)));

    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        QTcpSocket *const client = m_server.nextPendingConnection();
        QObject::connect(client, &QTcpSocket::readyRead, [this, client] { answer(*client); });
    });
}

void ReleaseSite::publish(const QString &executable, const QString &version, const QString &notes)
{
    const QString served = file(u"tessarune"_s);
    QFile::remove(served);
    EXPECT_TRUE(QFile::copy(executable, served));
    const auto key = Shell::outputOf(Shell::run(
        QString::fromUtf8(SIGN_RELEASE),
        {m_folder + u".key"_s, served, version, address(u"tessarune"_s), file(u"feed.json"_s), notes}, 120s));
    EXPECT_TRUE(key);
    m_publicKey = QByteArray::fromBase64(key.value_or(QByteArray()));
}

UpdateSource ReleaseSite::source(const QString &executable, const QString &version) const
{
    UpdateSource source = UpdateSource::ofThisBuild();
    source.feedAddress = QUrl(address(u"feed.json"_s));
    source.publicKey = m_publicKey;
    source.downloadSiteAddress = u"example.com/download"_s;
    source.version = version;
    source.executable = executable;
    return source;
}

QString ReleaseSite::file(const QString &name) const
{
    return m_folder + u'/' + name;
}

QString ReleaseSite::address(const QString &name) const
{
    return u"http://127.0.0.1:%1/"_s.arg(m_port) + name;
}

void ReleaseSite::answer(QTcpSocket &client) const
{
    if (!client.peek(client.bytesAvailable()).contains("\r\n\r\n"))
        return;
    const QString name = QString::fromUtf8(client.readAll().split(' ').value(1).mid(1));
    const auto body = readFile(file(name), qint64(1) << 30);
    client.write(body ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n");
    client.write("Connection: close\r\nContent-Length: " + QByteArray::number(body ? body->size() : 0) + "\r\n\r\n");
    if (body)
        client.write(m_cutsDownloads && name == u"tessarune" ? body->left(body->size() / 2) : *body);
    client.disconnectFromHost();
}
