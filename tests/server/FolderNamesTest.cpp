#include "JsonMatchers.h"
#include "kit/Child.h"
#include "kit/Sandbox.h"
#include "kit/server/MadeUpMachine.h"
#include "platform/Host.h"
#include "server/Tools.h"

#include <QDir>

#include <cstdio>

namespace {

/// A folder whose name is these bytes, which Qt cannot hold as text, for as long as it lives.
class ByteNamedFolder
{
public:
    /// Made by renaming `folder`, so that what runs in it stays there.
    ByteNamedFolder(const QString &folder, const QByteArray &name)
        : m_from(QFile::encodeName(folder)), m_to(QFile::encodeName(parentOf(folder)) + '/' + name)
    {
        EXPECT_EQ(std::rename(m_from.constData(), m_to.constData()), 0);
    }
    ~ByteNamedFolder() { std::rename(m_to.constData(), m_from.constData()); }

    ByteNamedFolder(const ByteNamedFolder &) = delete;
    ByteNamedFolder &operator=(const ByteNamedFolder &) = delete;

private:
    static QString parentOf(const QString &folder) { return folder.section(u'/', 0, -2); }

    QByteArray m_from;
    QByteArray m_to;
};

} // namespace

TEST(FolderNames, ComeOutExactlyOrMarkedAsInexact)
{
    const Host host = linuxHost();
    const QString shop = Sandbox::home() + u"/Work/shop"_s;
    const QString lookalike = shop + u"/caf\uFFFD"_s;
    const QString broken = shop + u"/line\nbreak\x01"_s;
    for (const QString &folder : {shop + u"/cafe"_s, lookalike, broken})
        QDir().mkpath(folder);
    const Child inBytes(u"node"_s, shop + u"/cafe"_s);
    const Child inBrokenLine(u"node"_s, broken);
    const ByteNamedFolder bytes(shop + u"/cafe"_s, "caf\xff");
    const auto explain = [&](int pid) { return *MCPServer::explain(pid, MCPServer::Probe::live(host)); };

    const QJsonObject aboutBytes = explain(inBytes.pid());
    EXPECT_THAT(QJsonDocument(aboutBytes).toJson().toStdString(),
                testing::Not(testing::HasSubstr(lookalike.toUtf8().toStdString())));
    EXPECT_EQ(aboutBytes[u"inexactTexts"][u"texts"].toArray(), QJsonArray{shop + u"/caf\\xFF"_s});

    const QJsonObject aboutBrokenLine = explain(inBrokenLine.pid());
    EXPECT_EQ(aboutBrokenLine[u"workingDirectory"].toString(), broken);
    EXPECT_FALSE(aboutBrokenLine.contains(u"inexactTexts"));
}

TEST(FolderNames, ACommandWhoseBytesWereLostIsMarked)
{
    MadeUpMachine machine;
    machine.addProcess(812, 1, u"/bin/node"_s, u"/w"_s);
    machine.arguments[812] = {u"node"_s, u"/w/caf\uFFFD/server.js"_s};

    const QJsonObject told = *MCPServer::explain(812, machine.probe());

    EXPECT_EQ(told[u"inexactTexts"][u"texts"].toArray(), QJsonArray{u"node /w/caf\uFFFD/server.js"_s});
}
