#include "base/Shell.h"
#include "kit/Child.h"
#include "kit/store/StoreFixture.h"
#include "store/WebProbe.h"

#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <future>

namespace {

QSslConfiguration selfSigned()
{
    const QString request = u"req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -keyout - -subj /CN=dev"_s;
    const QByteArray pem = Shell::outputOf(Shell::run(u"/usr/bin/openssl"_s, request.split(u' '), 60s)).value();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(pem));
    configuration.setPrivateKey(QSslKey(pem, QSsl::Ec));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

std::optional<QString> schemeOfServer(QTcpServer &server, const QByteArray &answer)
{
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::pendingConnectionAvailable, [&] {
        QTcpSocket *const client = server.nextPendingConnection();
        client->write(answer);
        client->flush();
    });
    auto scheme = std::async(std::launch::async, probeWebScheme, server.serverPort());
    EXPECT_TRUE(waitUntil([&] { return scheme.wait_for(0s) == std::future_status::ready; }));
    return scheme.get();
}

struct WebPorts : StoreFixture {
    void showServers(const QList<ProcessListener> &servers) { show({.unownedListeners = servers}); }
};

} // namespace

TEST(WebProbe, TellsHttpAndHttpsFromOtherServers)
{
    QTcpServer failing;
    QTcpServer database;
    QSslServer encrypted;
    encrypted.setSslConfiguration(selfSigned());
    const Child silent(u"node"_s, Sandbox::home(), {u"listen"_s});

    EXPECT_EQ(schemeOfServer(failing, "HTTP/1.0 500 Oops\r\n\r\n"), "http");
    EXPECT_EQ(schemeOfServer(encrypted, "HTTP/1.1 200 OK\r\n\r\n"), "https");
    EXPECT_EQ(schemeOfServer(database, "-ERR unknown command\r\n"), std::nullopt);
    EXPECT_EQ(probeWebScheme(silent.port()), std::nullopt);
}

TEST_F(WebPorts, AreAskedOnceRetriedWithBackOffAndDroppedWhenTheyClose)
{
    const auto asked = std::make_shared<Locked<QList<int>>>();
    options.operations.webSchemeOperation = [asked](int port) {
        asked->with([&](QList<int> &ports) { ports << port; });
        return port == 5432 ? std::nullopt : std::optional(u"https"_s);
    };
    QList<ProcessListener> servers = {MadeUp::server(1, 5432, {}), MadeUp::agentChat(2, {})};
    // A new port marks the end of each round of probes.
    const auto timesAskedAfterScan = [&] {
        const int port = 3000 + int(servers.size());
        showServers(servers << MadeUp::server(port, port, {}));
        EXPECT_TRUE(waitUntil([&] { return state().webPorts().contains(port); }));
        return asked->value().count(5432);
    };

    EXPECT_EQ(timesAskedAfterScan(), 1);
    EXPECT_EQ(timesAskedAfterScan(), 1);
    advance(1h);
    EXPECT_EQ(timesAskedAfterScan(), 2);
    scan();
    EXPECT_EQ(timesAskedAfterScan(), 3);
    EXPECT_EQ(asked->value().count(3002), 1);
    EXPECT_EQ(asked->value().count(0), 0);
    EXPECT_EQ(state().webURL(3002).toString(), "https://localhost:3002");

    showServers({});
    EXPECT_TRUE(state().webPorts().isEmpty());
    EXPECT_EQ(state().webURL(3002).toString(), "http://localhost:3002");
}
