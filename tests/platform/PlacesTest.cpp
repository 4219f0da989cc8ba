#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "platform/Host.h"

#include <QDir>

#include <utility>

namespace {

struct Environment {
    QString home;
    QString data;
    QString state;
    QString support;
};

void set(const char *variable, const QString &value)
{
    if (value.isNull())
        qunsetenv(variable);
    else
        qputenv(variable, value.toUtf8());
}

/// The home, support and log folders of both hosts, under this environment.
std::pair<QStringList, QStringList> placesUnder(const Environment &environment)
{
    set("HOME", environment.home);
    set("XDG_DATA_HOME", environment.data);
    set("XDG_STATE_HOME", environment.state);
    set("TESSARUNE_SUPPORT_DIR", environment.support);
    const Places ofLinux = linuxHost().places;
    const Places ofMac = macHost().places;
    qunsetenv("TESSARUNE_SUPPORT_DIR");
    return {{ofLinux.home, ofLinux.support, ofLinux.logs}, {ofMac.home, ofMac.support, ofMac.logs}};
}

} // namespace

TEST(Places, NoneOfOursLiesAtTheRootWithoutAHomeFolder)
{
    using Folders = QStringList;
    const QString home = Sandbox::home();
    ASSERT_TRUE(QDir().mkpath(home));
    const QString file = writeFile(Sandbox::root() + u"/file"_s);
    const QString linkToRoot = Sandbox::root() + u"/root"_s;
    ASSERT_TRUE(QFile::link(u"/"_s, linkToRoot));
    const Folders none = {u""_s, u""_s, u""_s};
    const std::tuple<Environment, Folders, Folders> cases[] = {
        {{.home = home},
         {home, home + u"/.local/share/Tessarune"_s, home + u"/.local/state/Tessarune"_s},
         {home, home + u"/Library/Application Support/Tessarune"_s, home + u"/Library/Logs/Tessarune"_s}},
        {{.home = home + u'/', .data = u"/d"_s, .state = u"/s"_s},
         {home, u"/d/Tessarune"_s, u"/s/Tessarune"_s},
         {home, home + u"/Library/Application Support/Tessarune"_s, home + u"/Library/Logs/Tessarune"_s}},
        {{}, none, none},
        {{.home = u""_s}, none, none},
        {{.home = u"h"_s, .data = u"d"_s, .state = u"s"_s}, none, none},
        // As the nobody user and many services have it.
        {{.home = u"/nonexistent"_s}, none, none},
        {{.home = Sandbox::root() + u"/nonexistent"_s}, none, none},
        {{.home = u"/"_s}, none, none},
        {{.home = u"/usr/.."_s}, none, none},
        {{.home = linkToRoot}, none, none},
        {{.home = file}, none, none},
        // By the XDG rules the two stand on their own.
        {{.data = u"/d"_s, .state = u"/s"_s}, {u""_s, u"/d/Tessarune"_s, u"/s/Tessarune"_s}, none},
        {{.home = u"/"_s, .support = u"/t"_s}, {u""_s, u"/t"_s, u""_s}, {u""_s, u"/t"_s, u""_s}},
    };
    for (const auto &[environment, linuxFolders, macFolders] : cases) {
        SCOPED_TRACE(environment.home.isNull() ? u"no HOME"_s : environment.home);
        const auto [onLinux, onMac] = placesUnder(environment);
        EXPECT_EQ(onLinux, linuxFolders);
        EXPECT_EQ(onMac, macFolders);
    }
    set("HOME", home);
}
