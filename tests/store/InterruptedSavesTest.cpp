#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "kit/TestFiles.h"
#include "kit/store/StoreFixture.h"

#include <QDir>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

class InterruptedSaves : public StoreFixture
{
protected:
    InterruptedSaves() { options.supportDirectory = folder; }

    const QString folder = Sandbox::root() + u"/support"_s;
};

/// As if the file had last changed two minutes ago.
void age(const QString &path)
{
    const timespec then[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), then, AT_SYMLINK_NOFOLLOW), 0);
}

/// The temporary file of a save to `path` that was killed halfway, two minutes ago.
QString cutShortSave(const QString &path)
{
    const QString folder = parentPath(path);
    const auto temporaries = [&] {
        return QDir(folder).entryList({u'.' + lastPathComponent(path) + u".*"_s}, QDir::Files | QDir::Hidden);
    };
    const pid_t writer = fork();
    if (writer == 0)
        _exit(writeFileAtomically(path, QByteArray(256 << 20, ' ')) ? 0 : 1);
    EXPECT_TRUE(writer > 0 && waitUntil([&] { return !temporaries().isEmpty(); }));
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(temporaries().size(), 1);
    const QString name = temporaries().value(0);
    age(folder + u'/' + name);
    return name;
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

TEST_F(InterruptedSaves, AreRemovedAtTheNextStartWhileOtherFilesStay)
{
    const QString cutShort = cutShortSave(folder + u"/disk-insight.json"_s);
    const QString logs = linuxHost().places.logs;
    const QString cutShortMarker = cutShortSave(logs + u"/session.active"_s);

    // A save that another process has under way holds its file, as the writer above did before it was killed, and one
    // that has only just made its file may not have taken the lock yet.
    const QString underWay = writeFile(folder + u"/.smart-scan.json.saving-k3Qz9A"_s, "{");
    age(underWay);
    writeFile(folder + u"/.settings.json.saving-Ab12Cd"_s, "{");
    QFile held(underWay);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly) && flock(held.handle(), LOCK_EX) == 0);
    // The user's own files, however much they look like ours.
    const QStringList others{u".settings.json.backup"_s,         u".settings.json.k3Qz9A"_s,
                             u".notes.txt.saving-k3Qz9A"_s,      u".settings.json.saving-k3Qz9"_s,
                             u"settings.json.saving-k3Qz9A"_s,   u".settings.json.saving-k3Qz9A.old"_s,
                             u".session.active.saving-k3Qz9A"_s, u".removals.jsonl.saving-k3Qz9A"_s};
    for (const QString &name : others)
        age(writeFile(folder + u'/' + name, "{"));
    const QStringList othersInTheLogs{u".session.active.backup"_s, u".settings.json.saving-k3Qz9A"_s,
                                      u".Tessarune.log.saving-k3Qz9A"_s};
    for (const QString &name : othersInTheLogs)
        age(writeFile(logs + u'/' + name, "{"));
    QDir().mkpath(folder + u"/.pull-requests.json.saving-k3Qz9A"_s);
    QFile::link(folder + u"/notes"_s, folder + u"/.hygiene-log.json.saving-k3Qz9A"_s);

    Log::start(logs);
    state();
    Log::shutdownCleanly();

    EXPECT_FALSE(namesIn(folder).contains(cutShort));
    EXPECT_THAT(namesIn(folder),
                testing::IsSupersetOf(
                    others
                    + QStringList{u".smart-scan.json.saving-k3Qz9A"_s, u".settings.json.saving-Ab12Cd"_s,
                                  u".pull-requests.json.saving-k3Qz9A"_s, u".hygiene-log.json.saving-k3Qz9A"_s}));
    EXPECT_FALSE(namesIn(logs).contains(cutShortMarker));
    EXPECT_THAT(namesIn(logs), testing::IsSupersetOf(othersInTheLogs));
    const std::string logged = readFile(Log::fileURL(logs)).value_or("").toStdString();
    EXPECT_THAT(logged,
                testing::HasSubstr((u"removed "_s + cutShort + u", which a save that was cut short"_s).toStdString()));
    EXPECT_THAT(logged, testing::HasSubstr((u"removed "_s + cutShortMarker + u", which a save"_s).toStdString()));
}
