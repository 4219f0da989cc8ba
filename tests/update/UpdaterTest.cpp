#include "update/Updater.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/Volume.h"
#include "kit/Wait.h"
#include "kit/update/ReleaseSite.h"
#include "platform/Host.h"
#include "update/Release.h"
#include "update/StagedUpdate.h"

#include <QDir>

using testing::ElementsAre;
using testing::Optional;
using Kind = Updater::Outcome::Kind;

namespace {

QString release(const QString &name, const QByteArray &introduction)
{
    return scriptedRelease(Sandbox::root() + u'/' + name, introduction);
}

} // namespace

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
    const QString newCopy = releaseIntroducedAs(Sandbox::root() + u"/new"_s, "1.10");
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
    EXPECT_EQ(Shell::outputOf(Shell::run(previousCopyOf(executable), {}, 60s)), "old\n");
}

TEST_F(SelfUpdate, KeepsTheOldCopyWhenTheNewOneCannotStart)
{
    const std::pair<QString, QString> cases[] = {
        {release(u"silent"_s, "exit 3"), u"stopped before it answered (exit status 3)"_s},
        {release(u"crashing"_s, "kill -SEGV $$"), u"crashed before it answered"_s},
        {release(u"stranger"_s, "echo hello"), u"did not answer as Velk Zeduv does"_s},
        {releaseIntroducedAs(Sandbox::root() + u"/stale"_s, "1.9"), u"calls itself 1.9, not 1.10"_s},
        {writeFile(Sandbox::root() + u"/garbage"_s,
                   "\x7f"
                   "ELF\x02\x01 not a program"),
         u"could not be started"_s},
    };
    launch();
    for (const auto &[copy, sentence] : cases) {
        site.publish(copy, u"1.10"_s);
        check();
        updater->respond(UpdateChoice::update);
        ASSERT_TRUE(waitUntil([&] { return !updater->prompt(); }));
        EXPECT_THAT(updater->outcome().message, Optional(Says(u"The new version "_s + sentence))) << copy;
        expectTheOldCopyAlone();
    }
}

TEST_F(SelfUpdate, ADownloadThatDoesNotFitOnTheDriveSaysWhyAndLeavesTheOldCopy)
{
    REQUIRE_OWN_PROCESSES();
    const QString folder = Sandbox::root() + u"/full"_s;
    const Volume drive(folder);
    const QString running = writeFile(folder + u"/tessarune"_s, readFile(executable).value());
    QFile::setPermissions(running, QFile::permissions(executable));
    // Larger than the room that is left, so that the drive takes part of a piece of it.
    site.publish(writeFile(Sandbox::root() + u"/large"_s, readFile(newCopy).value() + '#' + QByteArray(256 << 10, 'x')),
                 u"1.10"_s);
    drive.fill(16 << 10);
    launch(site.source(running, u"1.9"_s));
    check();

    updater->respond(UpdateChoice::update);

    ASSERT_TRUE(waitUntil([&] { return !updater->prompt(); }));
    EXPECT_EQ(updater->outcome().message, u"The update could not be saved: No space left on device."_s);
    EXPECT_EQ(readFile(running), readFile(executable));
    EXPECT_THAT(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre(u".filler"_s, u"tessarune"_s));
}

TEST_F(SelfUpdate, StartingClearsWhatAnEarlierUpdateLeft)
{
    const QString folder = parentPath(executable);
    writeFile(previousCopyOf(executable), "#!/bin/sh\necho older\n");
    writeFile(folder + u"/.tessarune-update-Ab12Cd/tessarune"_s, "half a download");
    const QString notOurs = writeFile(folder + u"/.tessarune-update-Ef34Gh/notes.txt"_s);

    const auto names = [&] { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };

    launch().startAtLaunch();
    EXPECT_THAT(names(), ElementsAre(u".tessarune-previous"_s, u".tessarune-update-Ef34Gh"_s, u"tessarune"_s));
    updater->mainWindowHasShown();

    EXPECT_THAT(names(), ElementsAre(u".tessarune-update-Ef34Gh"_s, u"tessarune"_s));
    EXPECT_TRUE(QFile::exists(notOurs));
}

TEST_F(SelfUpdate, PutsThePreviousCopyBackAtTheNextStartWhenTheNewOneEndedBeforeItsWindowShowed)
{
    const auto install = [&] {
        launch();
        check();
        updater->respond(UpdateChoice::update);
        ASSERT_TRUE(waitUntil([&] { return isInstalled; }));
        isInstalled = false;
    };
    install();
    EXPECT_EQ(beginUpdateTrial(executable, u"1.10"_s), UpdateTrial::none);
    EXPECT_EQ(beginUpdateTrial(executable, u"1.10"_s), UpdateTrial::putBack);
    EXPECT_EQ(takeFailedTrial(executable), u"1.10"_s);
    EXPECT_EQ(takeFailedTrial(executable), std::nullopt);
    expectTheOldCopyAlone();

    install();
    EXPECT_EQ(beginUpdateTrial(executable, u"1.10"_s), UpdateTrial::none);
    launch().mainWindowHasShown();
    EXPECT_EQ(beginUpdateTrial(executable, u"1.10"_s), UpdateTrial::none);
    EXPECT_EQ(takeFailedTrial(executable), std::nullopt);
    EXPECT_EQ(Shell::outputOf(Shell::run(executable, {}, 60s)), "new\n");
    EXPECT_THAT(QDir(parentPath(executable)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre(u"tessarune"_s));
}

TEST_F(SelfUpdate, TheNewCopySaysOnceThatItIsTheUpdateAndTheOnePutBackDoesNot)
{
    const auto install = [&] {
        launch();
        check();
        updater->respond(UpdateChoice::update);
        ASSERT_TRUE(waitUntil([&] { return isInstalled; }));
        isInstalled = false;
    };
    install();
    launch(site.source(executable, u"1.10"_s));
    EXPECT_EQ(updater->takeCompletedUpdate(), u"1.9"_s);
    EXPECT_EQ(updater->note(), u"Velk Zeduv was updated from 1.9 to 1.10."_s);
    EXPECT_EQ(launch(site.source(executable, u"1.10"_s)).takeCompletedUpdate(), std::nullopt);

    install();
    EXPECT_EQ(launch().takeCompletedUpdate(), std::nullopt);
    EXPECT_EQ(updater->note(), std::nullopt);
    EXPECT_EQ(launch(site.source(executable, u"1.10"_s)).takeCompletedUpdate(), std::nullopt);
}

TEST_F(SelfUpdate, OffersNoMoreTheVersionThatEndedBeforeItsWindowShowed)
{
    launch().trialHasFailed(u"1.10"_s);
    check();
    EXPECT_FALSE(updater->prompt());
    EXPECT_EQ(updater->outcome().kind, Kind::failed);
    // The note, which comes first, says why.
    EXPECT_EQ(updater->note(),
              u"Velk Zeduv 1.10 could not start: it ended before its window showed, so the version "
              "before it, 1.9, runs again."_s);
    EXPECT_EQ(updater->outcome().message,
              u"Velk Zeduv 1.10 is not offered again. Download the latest from example.com/download."_s);

    // Nor at the next start, while a newer one is offered.
    launch().startAtLaunch();
    check();
    EXPECT_FALSE(updater->prompt());
    EXPECT_EQ(updater->note(), std::nullopt);
    EXPECT_THAT(updater->outcome().message.value_or(QString()).toStdString(),
                testing::StartsWith("Velk Zeduv 1.10 could not start here before, so it is not offered again."));
    site.publish(newCopy, u"1.11"_s, u"<p>Mended</p>"_s);
    check();
    ASSERT_TRUE(waitUntil([&] { return updater->prompt().has_value(); }));
    EXPECT_EQ(updater->prompt()->version, u"1.11"_s);
}

TEST_F(SelfUpdate, PutsThePreviousCopyBackWhenTheNewOneDoesNotStart)
{
    launch();
    check();
    updater->respond(UpdateChoice::update);
    ASSERT_TRUE(waitUntil([&] { return isInstalled; }));

    EXPECT_TRUE(putBackPreviousCopy(executable));
    EXPECT_EQ(Shell::outputOf(Shell::run(executable, {}, 60s)), "old\n");
    EXPECT_THAT(QDir(parentPath(executable)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre(u"tessarune"_s));
    EXPECT_FALSE(putBackPreviousCopy(executable));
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
        {[&] { writeFile(download, *readFile(newCopy) + "echo more\n"); }, u"more than it should"_s},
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
