#include "JsonMatchers.h"
#include "base/Files.h"
#include "base/Shell.h"
#include "kit/Sandbox.h"
#include "kit/Wait.h"

#include <QDir>
#include <QProcess>

#include <csignal>

namespace {

struct KernelThread {
    QString name;
    quint64 cpuTicks = 0;
};

/// The kernel's threads as the machine's process list shows them: kthreadd, pid 2, and its children.
QHash<int, KernelThread> kernelThreads(const QString &processList)
{
    QHash<int, KernelThread> threads;
    const QStringList pids = QDir(processList).entryList({u"[0-9]*"_s}, QDir::Dirs);
    for (const QString &pid : pids) {
        const QByteArray stat = readFile(processList + u'/' + pid + u"/stat"_s).value_or("");
        const qsizetype close = stat.lastIndexOf(')');
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (close < 0 || fields.size() < 13 || (pid != u"2" && fields[1] != "2"))
            continue;
        threads.insert(pid.toInt(),
                       {QString::fromUtf8(stat.sliced(stat.indexOf('(') + 1, close - stat.indexOf('(') - 1)),
                        fields[11].toULongLong() + fields[12].toULongLong()});
    }
    return threads;
}

quint64 ticksOf(const QHash<int, KernelThread> &threads)
{
    quint64 ticks = 0;
    for (const KernelThread &thread : threads)
        ticks += thread.cpuTicks;
    return ticks;
}

} // namespace

TEST(MachineLoad, LeavesTheKernelsOwnThreadsOutWhileTheKernelIsBusyWriting)
{
    const QString processList = Sandbox::machineProcessList();
    const QHash<int, KernelThread> before = kernelThreads(processList);
    if (before.isEmpty())
        GTEST_SKIP() << "This system shows no kernel threads.";

    // Written and synced again and again, so that the kernel's flush workers have work.
    QProcess writer;
    writer.setWorkingDirectory(Sandbox::root());
    writer.start(u"/bin/sh"_s,
                 {u"-c"_s,
                  u"while :; do dd if=/dev/zero of=big bs=1M count=64 conv=fsync "
                  u"status=none; rm big; done"_s});
    ASSERT_TRUE(writer.waitForStarted());
    // On a busy machine the flush workers may take a while to get their turn.
    EXPECT_TRUE(waitUntil([&] { return ticksOf(kernelThreads(processList)) > ticksOf(before); }, 30s));

    // Only in the machine's own PID namespace does the server see the kernel's threads, and its own pid, in "/proc".
    const QString request = uR"({"id":1,"method":"tools/call","params":{"name":"tessarune_machine_load"}})"_s;
    const auto outcome =
        Sandbox::runOnMachine(u"/bin/sh"_s, {u"-c"_s, uR"(echo "$1" | "$0" mcp)"_s, QStringLiteral(TESSARUNE), request},
                              120s, {{{u"QT_QPA_PLATFORM"_s, u"none-at-all"_s}}});
    const quint64 busyTicks = ticksOf(kernelThreads(processList)) - ticksOf(before);
    ::kill(pid_t(writer.processId()), SIGKILL);
    writer.waitForFinished();

    ASSERT_TRUE(outcome && outcome->exitCode == 0)
        << (outcome ? QString::fromUtf8(outcome->standardError) : outcome.error().message);
    const QJsonObject reply = parseJsonObject(outcome->standardOutput).value_or(QJsonObject());
    const QJsonObject load =
        parseJsonObject(reply[u"result"_s][u"content"_s][0][u"text"_s].toString().toUtf8()).value_or(QJsonObject());
    const QJsonArray apps = load[u"topApps"_s].toArray();
    ASSERT_FALSE(apps.isEmpty()) << outcome->standardOutput.toStdString();
    EXPECT_GT(busyTicks, 0u) << "The kernel did no work to leave out.";

    QStringList kernelNames;
    for (const KernelThread &thread : kernelThreads(processList))
        kernelNames << thread.name;
    for (const KernelThread &thread : before)
        kernelNames << thread.name;
    for (const QJsonValue &app : apps)
        EXPECT_FALSE(kernelNames.contains(app[u"name"_s].toString())) << app[u"name"_s].toString();
}
