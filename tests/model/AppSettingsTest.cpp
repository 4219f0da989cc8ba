#include "model/AppSettings.h"

#include "kit/Sandbox.h"

#include <QDir>

namespace {

AppSettings::Decoded decodedWith(const QByteArray &keys)
{
    const auto decoded = AppSettings::decode(R"({"projectRoots":[],)" + keys + '}');
    EXPECT_TRUE(decoded) << keys.constData();
    return decoded.value_or(AppSettings::Decoded());
}

TEST(Settings, NeedTheirProjectRootsAndNothingElse)
{
    for (const char *bytes : {"", "{", "[]", "{}", R"({"projectRoots":"/Work"})", R"({"projectRoots":[1]})"})
        EXPECT_FALSE(AppSettings::decode(bytes)) << bytes;
    EXPECT_EQ(decodedWith(R"("plainLanguage":null)").settings, AppSettings());
}

TEST(Settings, AValueOfTheWrongTypeFallsBackAloneAndIsNoticed)
{
    const auto decoded = decodedWith(R"("diskProtectedPaths":"/keep","cleanupInactivityHours":48)");

    EXPECT_FALSE(decoded.isIntact);
    EXPECT_EQ(decoded.settings, AppSettings{.cleanupInactivityHours = 48});
}

TEST(Settings, ThoseOfEarlierVersionsAreBroughtUpToDate)
{
    for (const auto &[stored, read] : {std::pair(-5, -5), {0, 0}, {1, 300}, {119, 300}, {120, 120}})
        EXPECT_EQ(
            decodedWith(R"("refreshIntervalSeconds":)" + QByteArray::number(stored)).settings.refreshIntervalSeconds,
            read);
    EXPECT_EQ(decodedWith(R"("showsRunningCountInMenuBar":false)").settings.menuBarDisplay, u"icon"_s);
    EXPECT_EQ(decodedWith(R"("showsRunningCountInMenuBar":false,"menuBarDisplay":"cpu")").settings.menuBarDisplay,
              u"cpu"_s);
}

TEST(Settings, EveryKeySurvivesASaveEvenOneWeDoNotKnow)
{
    const AppSettings settings{
        {u"/a"_s},        0, false, {u"/b"_s}, {u"c"_s}, {u"/d"_s}, {u"/e"_s}, 12.5,
        quint64(5) << 32, 7, true,  u"cpu"_s,  false,    false,     false,     {{u"fromTheFuture"_s, 1}}};

    const auto decoded = AppSettings::decode(settings.encode());
    EXPECT_TRUE(decoded && decoded->isIntact && decoded->settings == settings);
}

TEST(Settings, AnIgnoredFolderIsKnownUnderAnyOfItsNames)
{
    const QString home = Sandbox::home();
    QDir().mkpath(home + u"/shop"_s);
    QFile::link(home + u"/shop"_s, home + u"/link"_s);
    const AppSettings settings{.ignoredCleanupTargets = {home + u"/link/"_s, QString()},
                               .ignoredAbandonedProjectPaths = {home + u"/blog"_s}};

    EXPECT_TRUE(settings.isCleanupTargetIgnored(home + u"/shop"_s));
    EXPECT_TRUE(settings.isAbandonedProjectIgnored(home + u"/shop"_s));
    EXPECT_TRUE(settings.isAbandonedProjectIgnored(home + u"/shop/../blog"_s));
    for (const QString &path : {home + u"/blog"_s, home + u"/shop/inner"_s, QString()})
        EXPECT_FALSE(settings.isCleanupTargetIgnored(path)) << path;
}

} // namespace
