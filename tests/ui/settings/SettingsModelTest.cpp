#include "ui/settings/SettingsModel.h"

#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "model/AppSettings.h"
#include "ui/settings/TypedLists.h"
#include "ui/settings/UpdateCard.h"
#include "update/UpdatePrompt.h"

#include <QFile>

using testing::ElementsAre;

TEST(SettingsModel, AStoredValueThatNoMenuOffersHasItsOwnText)
{
    const QString home = Sandbox::home();
    const SettingsModel model = settingsModel({.projectRoots = {home, home + u"/Work"_s, home + u"2"_s},
                                               .refreshIntervalSeconds = 150,
                                               .highCPUThreshold = 87.9,
                                               .highMemoryThresholdBytes = 805306368,
                                               .cleanupInactivityHours = 36,
                                               .menuBarDisplay = u"suggestions"_s});

    EXPECT_EQ(model.projectRoots, u"~   ~/Work   %1"_s.arg(home + u"2"_s));
    EXPECT_THAT((QStringList{model.fullScan, model.protectedFolders, model.highCPU, model.highMemory, model.inactivity,
                             model.menuBarDisplay}),
                ElementsAre("Every 150 seconds", "None", "87%", "768 MB", "36 h", "Ready to clean (GB)"));
    EXPECT_EQ(settingsModel({.refreshIntervalSeconds = 600}).fullScan, u"Every 10 minutes"_s);
    EXPECT_EQ(settingsModel({.refreshIntervalSeconds = -60}).fullScan, u"Manual only"_s);
    EXPECT_EQ(settingsModel({.menuBarDisplay = u"weather"_s}).menuBarDisplay, u"Running count"_s);
}

TEST(SettingsModel, AFolderThatWasDismissedUnderTwoNamesCountsOnce)
{
    const QString shop = writeFile(Sandbox::home() + u"/shop"_s);
    const QString link = Sandbox::home() + u"/link"_s;
    ASSERT_TRUE(QFile::link(shop, link));

    const AppSettings settings{.ignoredCleanupTargets = {shop, u"/gone"_s}, .ignoredAbandonedProjectPaths = {link}};

    EXPECT_EQ(settingsModel(settings).dismissedSuggestions, u"Dismissed suggestions: 2"_s);
}

TEST(TypedLists, OnlyTheUsersOwnHomeIsExpandedAndOnlyFullPathsPass)
{
    const QString home = u"/home/ada"_s;
    EXPECT_THAT(*foldersIn(u"\n ~ \r\n\t~/a b/\n  \n/x/~\n/x/~"_s, home),
                ElementsAre("/home/ada", "/home/ada/a b/", "/x/~", "/x/~"));
    for (const QString &line : {u"~bob/x"_s, u"Work/shop"_s, u"./shop"_s, u"$HOME/shop"_s}) {
        const Result<QStringList> folders = foldersIn(u"/fine\n"_s + line, home);
        ASSERT_FALSE(folders) << line;
        EXPECT_THAT(folders.error(), Says(line));
    }
}

TEST(UpdateCard, ItsDetailFollowsThePhase)
{
    using enum UpdatePrompt::Phase;
    const auto detail = [](UpdatePrompt::Phase phase, std::optional<double> fraction) {
        return UpdateCard::detail({u"2.0"_s, u"Notes"_s, phase, fraction});
    };
    EXPECT_THAT((QStringList{detail(available, {}), detail(downloading, {}), detail(downloading, 0.125),
                             detail(extracting, 0.5)}),
                ElementsAre("Notes", "Downloading…", "Downloading… 13%", "Unpacking…"));
    EXPECT_EQ(UpdateCard::detail({u"2.0"_s, u"Notes"_s, installing, {}, true}),
              u"Waiting for the cleanup to finish. Velk Zeduv will then install it and reopen."_s);
}
