#include "update/Updater.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/Wait.h"
#include "kit/update/ReleaseSite.h"
#include "platform/Host.h"
#include "update/Release.h"

#include <QDir>

using testing::ElementsAre;
using testing::Optional;
using Kind = Updater::Outcome::Kind;

class SelfUpdate : public testing::Test
{
protected:
    SelfUpdate() { site.publish(newCopy, u"1.10"_s, u"<p>Faster &amp; \"safer\"</p>\n<li>scans</li>"_s); }

    Updater &launch(const UpdateSource &source)
    {
        updater.emplace(source, linuxHost().places, [this] { return isIdle; });
        QObject::connect(&*updater, &Updater::installed, [this] { isInstalled = true; });
        return *updater;
    }

    Updater &launch() { return launch(site.source(executable, u"1.9"_s)); }

    void check()
    {
        updater->checkNow();
        EXPECT_TRUE(waitUntil([&] { return updater->outcome().kind != Kind::checking; }));
    }

    void expectTheOldCopyAlone() const
    {
        EXPECT_EQ(Shell::outputOf(Shell::run(executable, {}, 60s)), "old\n");
        EXPECT_THAT(QDir(parentPath(executable)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                    ElementsAre(u"tessarune"_s));
        EXPECT_FALSE(isInstalled);
    }

    const QString executable = script(u"tessarune"_s, "echo old");
    const QString newCopy = writeFile(Sandbox::root() + u"/new"_s, "#!/bin/sh\necho new\n");
    ReleaseSite site;
    std::optional<Updater> updater;
    bool isIdle = true;
    bool isInstalled = false;
};

TEST_F(SelfUpdate, InstallsOnlyWhenAskedAndOnceNoActionRuns)
{
    launch().startAtLaunch();
    ASSERT_TRUE(waitUntil([&] { return updater->prompt().has_value(); }));
    EXPECT_EQ(updater->prompt(), (UpdatePrompt{u"1.10"_s, u"Faster & \"safer\" scans"_s}));

    updater->respond(UpdateChoice::later);
    EXPECT_FALSE(updater->prompt());
    EXPECT_EQ(updater->pending(), u"1.10"_s);
    expectTheOldCopyAlone();

    check();
    isIdle = false;
    std::optional<double> firstFraction;
    const QObject watching;
    QObject::connect(&*updater, &Updater::changed, &watching, [&] {
        const auto &prompt = updater->prompt();
        if (!firstFraction && prompt && prompt->phase == UpdatePrompt::Phase::downloading)
            firstFraction = prompt->fraction;
    });
    updater->respond(UpdateChoice::update);
    ASSERT_TRUE(waitUntil([&] { return updater->prompt()->phase == UpdatePrompt::Phase::installing; }));
    EXPECT_THAT(firstFraction, Optional(0.)) << "The bar shows 0 as soon as the length is known.";
    EXPECT_EQ(Shell::outputOf(Shell::run(executable, {}, 60s)), "old\n");

    isIdle = true;
    ASSERT_TRUE(waitUntil([&] { return isInstalled; }));
    EXPECT_EQ(Shell::outputOf(Shell::run(executable, {}, 60s)), "new\n");
}

TEST_F(SelfUpdate, OffersNothingFromAFeedItCannotTrustOrUse)
{
    const QString feed = site.file(u"feed.json"_s);
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { writeFile(feed, readFile(feed)->replace("1.10", "1.11")); }, u"not signed with this copy's key"_s},
        {[&] { writeFile(feed + u".sig"_s, QByteArray(64, 'x')); }, u"not signed with this copy's key"_s},
        {[&] { QFile::remove(feed + u".sig"_s); }, u"error 404"_s},
        {[&] { writeFile(feed, QByteArray(2 << 20, ' ')); }, u"more than it should"_s},
        {[&] { site.publish(newCopy, u"1.9.0"_s); }, u"Velk Zeduv is up to date."_s},
        {[&] { site.publish(newCopy, u"1.2"_s); }, u"Velk Zeduv is up to date."_s},
        {[&] { site.close(); }, u"Couldn't reach example.com/download."_s},
    };
    launch();
    for (const auto &[spoil, sentence] : cases) {
        site.publish(newCopy, u"1.10"_s);
        spoil();
        check();
        EXPECT_THAT(updater->outcome().message, Optional(Says(sentence)));
        EXPECT_FALSE(updater->prompt());
        expectTheOldCopyAlone();
    }
}

TEST_F(SelfUpdate, KeepsTheOldCopyWhenTheDownloadIsNotTheSignedOne)
{
    const QString download = site.file(u"tessarune"_s);
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { writeFile(download, "#!/bin/sh\necho bad\n"); }, u"not the update that was signed"_s},
        {[&] { writeFile(download, "#!/bin/sh\n"); }, u"not the update that was signed"_s},
        {[&] { writeFile(download, "#!/bin/sh\necho new\necho more\n"); }, u"more than it should"_s},
        {[&] { site.cutDownloads(); }, u"cut off"_s},
    };
    launch();
    for (const auto &[spoil, sentence] : cases) {
        site.publish(newCopy, u"1.10"_s);
        check();
        spoil();
        updater->respond(UpdateChoice::update);
        ASSERT_TRUE(waitUntil([&] { return !updater->prompt(); }));
        EXPECT_THAT(updater->outcome().message, Optional(Says(sentence)));
        EXPECT_EQ(updater->pending(), u"1.10"_s);
        expectTheOldCopyAlone();
    }
}

TEST_F(SelfUpdate, SaysWhyACopyCannotUpdate)
{
    UpdateSource source = site.source(executable, u"1.9"_s);
    const auto sentenceOf = [&](const UpdateSource &copy) {
        launch(copy);
        check();
        return updater->outcome().message.value_or(QString());
    };

    source.platform = u"darwin-arm64"_s;
    EXPECT_THAT(sentenceOf(source), Says("not for darwin-arm64"));
    source.feedAddress.setHost(u"example.com"_s);
    EXPECT_THAT(sentenceOf(source), Says("not a secure address"));
    source.publicKey.clear();
    EXPECT_EQ(sentenceOf(source), u"This copy can't update itself. Download the latest from example.com/download."_s);
}

TEST_F(SelfUpdate, RemembersThatAutomaticChecksAreOff)
{
    launch().setChecksAutomatically(false);

    EXPECT_FALSE(launch().checksAutomatically());
}
