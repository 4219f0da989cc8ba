#include "model/Formatters.h"

#include "kit/Sandbox.h"
#include "model/ProjectSnapshot.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

template<typename Format>
void expectTexts(Format format, std::initializer_list<std::pair<qint64, const char *>> cases)
{
    for (const auto &[value, text] : cases)
        EXPECT_EQ(format(value), QString::fromUtf8(text)) << value;
}

TEST(Formatters, ChangeUnitBeforeTheyRound)
{
    expectTexts(
        [](qint64 bytes) { return formattedMemory(quint64(bytes)); },
        {{524'287, "0 MB"}, {524'288, "1 MB"}, {(1 << 30) - 1, "1024 MB"}, {1 << 30, "1.0 GB"}, {5 << 28, "1.2 GB"}});
    expectTexts(
        formattedInterval,
        {{-5, "now"}, {1, "1m"}, {59, "59m"}, {89, "1h"}, {90, "2h"}, {1439, "24h"}, {2159, "1d"}, {2160, "2d"}});
}

TEST(Formatters, CutAgesOff)
{
    const auto now = QDateTime::currentDateTimeUtc();
    expectTexts([&](qint64 seconds) { return coarseAgo(now.addSecs(-seconds), now); },
                {{-3600, "just now"},
                 {59, "just now"},
                 {60, "under 5 min ago"},
                 {300, "5 min ago"},
                 {3599, "59 min ago"},
                 {86'399, "23 h ago"},
                 {71 * 3600, "2 d ago"}});
}

TEST(Formatters, ShortenOnlyTheHomeFolderAndWpEnvHashes)
{
    EXPECT_EQ(abbreviatedPath(Sandbox::home()), u"~"_s);
    EXPECT_EQ(abbreviatedPath(Sandbox::home() + u"/Work"_s), u"~/Work"_s);
    EXPECT_EQ(abbreviatedPath(Sandbox::home() + u"work"_s), Sandbox::home() + u"work"_s);

    const QString hash(32, u'a');
    EXPECT_EQ(projectDisplayName({hash, u"/ada/.wp-env/"_s + hash}), u"wp-env · aaaaaaa…"_s);
    EXPECT_EQ(projectDisplayName({hash, u"/ada/"_s + hash}), hash);
}

TEST(Formatters, ListOnlySinglePublishedPorts)
{
    EXPECT_THAT(publishedPorts(u"0.0.0.0:8080->80/tcp, [::]:8080->80/tcp, :::3000->3000/tcp"_s),
                ElementsAre(8080, 8080, 3000));
    EXPECT_THAT(publishedPorts(u"5432/tcp, 0.0.0.0:3000-3001->3000-3001/tcp,,->"_s), IsEmpty());
}

} // namespace
