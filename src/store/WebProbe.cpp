#include "store/WebProbe.h"

#include "base/Literals.h"

#include <QDeadlineTimer>
#include <QNetworkProxy>
#include <QSslSocket>

namespace {

constexpr auto timeLimit = 1500ms;
constexpr qint64 statusLineLength = sizeof "HTTP/1.1 200" - 1;

int millisecondsLeft(const QDeadlineTimer &deadline)
{
    return int(deadline.remainingTime());
}

bool connectToLoopback(QTcpSocket &socket, int port, const QDeadlineTimer &deadline)
{
    socket.setProxy(QNetworkProxy::NoProxy);
    for (const auto address : {QHostAddress::LocalHost, QHostAddress::LocalHostIPv6}) {
        socket.connectToHost(address, quint16(port));
        if (socket.waitForConnected(millisecondsLeft(deadline)))
            return true;
        socket.abort();
    }
    return false;
}

/// The start of the answer, up to its status code, when that is HTTP.
std::optional<QByteArray> askHead(QTcpSocket &socket, int port, const QDeadlineTimer &deadline)
{
    socket.write("HEAD / HTTP/1.1\r\nHost: localhost:" + QByteArray::number(port) + "\r\nConnection: close\r\n\r\n");
    while (socket.bytesAvailable() < statusLineLength && socket.waitForReadyRead(millisecondsLeft(deadline))) {
    }
    const QByteArray answer = socket.read(statusLineLength);
    return answer.startsWith("HTTP/") ? std::optional(answer) : std::nullopt;
}

std::optional<QByteArray> plainAnswer(int port)
{
    QTcpSocket socket;
    const QDeadlineTimer deadline(timeLimit);
    return connectToLoopback(socket, port, deadline) ? askHead(socket, port, deadline) : std::nullopt;
}

bool answersEncrypted(int port)
{
    QSslSocket socket;
    // Development servers sign their own certificates, and we send and learn nothing but that they answer.
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.setPeerVerifyName(u"localhost"_s);
    const QDeadlineTimer deadline(timeLimit);
    if (!connectToLoopback(socket, port, deadline))
        return false;
    socket.startClientEncryption();
    return socket.waitForEncrypted(millisecondsLeft(deadline)) && askHead(socket, port, deadline);
}

} // namespace

std::optional<QString> probeWebScheme(int port)
{
    const auto answer = plainAnswer(port);
    // Many https servers turn a plain request down with a plain "400 Bad Request".
    if ((!answer || answer->endsWith(" 400")) && answersEncrypted(port))
        return u"https"_s;
    return answer ? std::optional(u"http"_s) : std::nullopt;
}
