#include "Measure.h"
#include "base/Files.h"
#include "base/Parallel.h"
#include "base/Shell.h"
#include "disk/DiskReclaimScanner.h"
#include "kit/Workspace.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

constexpr int repositoryCount = 16;
constexpr int packageCount = 500;
constexpr int foldersPerPackage = 5;
constexpr int filesPerFolder = 10;

/// The files are empty: nothing that is timed here reads contents.
void addPackages(const QString &root, int first, int end)
{
    for (int index = first * foldersPerPackage; index < end * foldersPerPackage; ++index) {
        const QString folder =
            root + u"/node_modules/package-%1/lib-%2"_s.arg(index / foldersPerPackage).arg(index % foldersPerPackage);
        QDir().mkpath(folder);
        for (int file = 0; file < filesPerFolder; ++file)
            ASSERT_EQ(::mknod(QFile::encodeName(folder + u"/module-%1.js"_s.arg(file)), S_IFREG | 0644, 0), 0);
    }
}

double peakMebibytesOf(const std::function<void()> &work)
{
    QFile reset(u"/proc/self/clear_refs"_s);
    EXPECT_TRUE(reset.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && reset.write("5") == 1);
    work();
    const QString status = QString::fromLatin1(readFile(u"/proc/self/status"_s).value_or(""));
    return QRegularExpression(uR"(VmHWM:\s*(\d+))"_s).match(status).captured(1).toDouble() / 1024;
}

} // namespace

TEST(Reclaim, AScanWithReceiptsAgainstToolsThatOnlyAddUp)
{
    const Workspace workspace;
    const Host host = linuxHost();
    DiskScanRequest request{.includeToolStorage = false};
    for (int index = 0; index < repositoryCount; ++index) {
        const Repository repository = workspace.repository(u"project-%1"_s.arg(index));
        repository.commit(u".gitignore"_s, "node_modules\n");
        repository.write(u"node_modules/.package-lock.json"_s, QByteArray(2 << 20, 'x'));
        request.roots << DiskScanRoot{repository.path};
    }
    const auto install = [&](int first, int end) {
        Parallel::forEach(repositoryCount, repositoryCount,
                          [&](qsizetype index) { addPackages(request.roots.at(index).path, first, end); });
    };
    const auto scan = [&] {
        EXPECT_EQ(DiskReclaimScanner::scan(host, request).safetyReceipts.size(), repositoryCount);
    };
    const auto tool = [&](const QString &program, const QStringList &options) {
        return [=] { EXPECT_TRUE(Shell::outputOf(Shell::run(program, options + QStringList{workspace.root}, 600s))); };
    };

    install(0, packageCount / 10);
    const double peakOfATenth = peakMebibytesOf(scan);
    install(packageCount / 10, packageCount);
    const double peak = peakMebibytesOf(scan);
    const QList<double> times =
        medianMilliseconds({scan, tool(u"/usr/bin/du"_s, {u"-s"_s}), tool(u"/usr/bin/gdu"_s, {u"-n"_s, u"-p"_s})});

    reportRatio("Reclaim scan of 400,000 files / du -s", times[0], times[1], 0.35);
    reportRatio("Reclaim scan of 400,000 files / gdu -n -p", times[0], times[2], 1);
    reportRatio("Peak memory with 400,000 files / with 40,000", peak, peakOfATenth, 1.25, "MiB");
}
