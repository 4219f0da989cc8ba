#include "base/Files.h"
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

} // namespace

TEST_F(InterruptedSaves, AreRemovedAtTheNextStartWhileOtherFilesStay)
{
    const QString report = folder + u"/disk-insight.json"_s;
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0)
        _exit(writeFileAtomically(report, QByteArray(256 << 20, ' ')) ? 0 : 1);
    const auto temporaries = [&] {
        return QDir(folder).entryList({u".disk-insight.json.*"_s}, QDir::Files | QDir::Hidden);
    };
    EXPECT_TRUE(waitUntil([&] { return !temporaries().isEmpty(); }));
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    ASSERT_EQ(temporaries().size(), 1);
    const QString cutShort = temporaries().first();
    age(folder + u'/' + cutShort);

    // A save that another process has under way holds its file, as the writer above did before it was killed, and one
    // that has only just made its file may not have taken the lock yet.
    const QString underWay = writeFile(folder + u"/.smart-scan.json.k3Qz9A"_s, "{");
    age(underWay);
    writeFile(folder + u"/.settings.json.Ab12Cd"_s, "{");
    QFile held(underWay);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly) && flock(held.handle(), LOCK_EX) == 0);
    const QStringList others{u".notes.txt.k3Qz9A"_s, u".settings.json.k3Qz9"_s, u"settings.json.k3Qz9A"_s,
                             u".settings.json.k3Qz9A.old"_s};
    for (const QString &name : others)
        writeFile(folder + u'/' + name, "{");
    QDir().mkpath(folder + u"/.pull-requests.json.k3Qz9A"_s);
    QFile::link(folder + u"/notes"_s, folder + u"/.hygiene-log.json.k3Qz9A"_s);

    state();

    const QStringList left =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_FALSE(left.contains(cutShort));
    EXPECT_THAT(left,
                testing::IsSupersetOf(others
                                      + QStringList{u".smart-scan.json.k3Qz9A"_s, u".settings.json.Ab12Cd"_s,
                                                    u".pull-requests.json.k3Qz9A"_s, u".hygiene-log.json.k3Qz9A"_s}));
}
