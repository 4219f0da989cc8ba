#include "kit/Sandbox.h"
#include "platform/Host.h"

#include <utility>

namespace {

struct Environment {
    const char *home = nullptr;
    const char *data = nullptr;
    const char *state = nullptr;
    const char *support = nullptr;
};

void set(const char *variable, const char *value)
{
    if (value)
        qputenv(variable, value);
    else
        qunsetenv(variable);
}

/// The support and log folders of both hosts, under this environment.
std::pair<QStringList, QStringList> placesUnder(const Environment &environment)
{
    set("HOME", environment.home);
    set("XDG_DATA_HOME", environment.data);
    set("XDG_STATE_HOME", environment.state);
    set("TESSARUNE_SUPPORT_DIR", environment.support);
    const Places ofLinux = linuxHost().places;
    const Places ofMac = macHost().places;
    qunsetenv("TESSARUNE_SUPPORT_DIR");
    return {{ofLinux.support, ofLinux.logs}, {ofMac.support, ofMac.logs}};
}

} // namespace

TEST(Places, NoneOfOursLiesAtTheRootWithoutAHomeFolder)
{
    using Folders = QStringList;
    const std::tuple<Environment, Folders, Folders> cases[] = {
        {{.home = "/h"},
         {u"/h/.local/share/Tessarune"_s, u"/h/.local/state/Tessarune"_s},
         {u"/h/Library/Application Support/Tessarune"_s, u"/h/Library/Logs/Tessarune"_s}},
        {{.home = "/h/", .data = "/d", .state = "/s"},
         {u"/d/Tessarune"_s, u"/s/Tessarune"_s},
         {u"/h/Library/Application Support/Tessarune"_s, u"/h/Library/Logs/Tessarune"_s}},
        {{}, {u""_s, u""_s}, {u""_s, u""_s}},
        {{.home = ""}, {u""_s, u""_s}, {u""_s, u""_s}},
        {{.home = "h", .data = "d", .state = "s"}, {u""_s, u""_s}, {u""_s, u""_s}},
        // By the XDG rules the two stand on their own.
        {{.data = "/d", .state = "/s"}, {u"/d/Tessarune"_s, u"/s/Tessarune"_s}, {u""_s, u""_s}},
        {{.support = "/t"}, {u"/t"_s, u""_s}, {u"/t"_s, u""_s}},
    };
    for (const auto &[environment, linuxFolders, macFolders] : cases) {
        SCOPED_TRACE(environment.home ? environment.home : "no HOME");
        const auto [onLinux, onMac] = placesUnder(environment);
        EXPECT_EQ(onLinux, linuxFolders);
        EXPECT_EQ(onMac, macFolders);
    }
}
