#include "base/Files.h"
#include "base/Json.h"
#include "cleanup/RemovalLog.h"
#include "kit/Volume.h"
#include "kit/store/StoreFixture.h"

#include <QDir>

#include <csignal>

#include <sys/mount.h>
#include <sys/wait.h>

namespace {

/// A store with many made-up worktrees to clean, over and over.
class SupportFiles : public StoreFixture
{
protected:
    SupportFiles()
    {
        options.supportDirectory = folder;
        options.operations.cleanupOperation = [](const auto &...) { return MassActionStatus::success(u"Done."_s); };
        QList<WorktreeSnapshot> finished;
        for (int number = 0; number < 20; ++number)
            finished << MadeUp::mergedWorktree(u"done-%1"_s.arg(number));
        setMachine({.projects = {MadeUp::project(u"shop"_s, finished)}});
    }

    void saveAndClean()
    {
        state().settings.edit([](AppSettings &settings) { settings.diskProtectedPaths << u"/keep"_s.repeated(200); });
        state().saveSettings();
        scan();
        state().showSmartScanResults();
        state().startSmartClean();
        ASSERT_TRUE(settle());
        state().finishSmartScan();
    }

    QByteArray contentsOf(QStringView name) const { return readFile(folder + u'/' + name.toString()).value_or(""); }

    void expectAllReadable() const
    {
        EXPECT_TRUE(AppSettings::decode(contentsOf(AppSettings::fileName)));
        EXPECT_TRUE(SmartScanHistory::decode(contentsOf(SmartScanHistory::fileName)));
        QByteArrayList lines = contentsOf(RemovalLog::fileName).split('\n');
        EXPECT_EQ(lines.takeLast(), "");
        EXPECT_THAT(filtered(lines, std::not_fn(parseJsonObject)), testing::IsEmpty());
    }

    const QString folder = Sandbox::root() + u"/support"_s;
};

TEST_F(SupportFiles, StayReadableWhenTheProgramIsKilledAtAnyMoment)
{
    for (int round = 0; round < 12; ++round) {
        const QByteArray history = contentsOf(SmartScanHistory::fileName);
        const pid_t program = fork();
        ASSERT_GE(program, 0);
        while (program == 0)
            saveAndClean();

        EXPECT_TRUE(waitUntil([&] { return contentsOf(SmartScanHistory::fileName) != history; }));
        usleep(useconds_t(round) * 3'700);
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
        expectAllReadable();
    }
}

TEST_F(SupportFiles, StayReadableWhenTheDiskIsFull)
{
    REQUIRE_OWN_PROCESSES();
    const Volume volume(folder);
    ASSERT_EQ(mount(nullptr, qPrintable(folder), nullptr, MS_REMOUNT, "size=64k"), 0);
    saveAndClean();
    QFile filler(folder + u"/filler"_s);
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ASSERT_LT(filler.write(QByteArray(1 << 20, 'x')), 1 << 20);

    saveAndClean();
    EXPECT_FALSE(state().saveSettings());
    expectAllReadable();

    filler.remove();
    saveAndClean();
    expectAllReadable();
    quit();
}

} // namespace
