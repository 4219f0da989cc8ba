#include "Measure.h"
#include "base/Parallel.h"
#include "base/Shell.h"
#include "kit/TestFiles.h"
#include "kit/Workspace.h"
#include "server/MCPServer.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

constexpr int repositoryCount = 16;
constexpr int packageCount = 500;
constexpr int foldersPerPackage = 5;
constexpr int filesPerFolder = 10;

/// 25,000 empty files: nothing that is timed here reads contents.
void addPackages(const QString &root)
{
    for (int index = 0; index < packageCount * foldersPerPackage; ++index) {
        const QString folder =
            root + u"/node_modules/package-%1/lib-%2"_s.arg(index / foldersPerPackage).arg(index % foldersPerPackage);
        QDir().mkpath(folder);
        for (int file = 0; file < filesPerFolder; ++file)
            ASSERT_EQ(::mknod(QFile::encodeName(folder + u"/module-%1.js"_s.arg(file)), S_IFREG | 0644, 0), 0);
    }
}

} // namespace

TEST(DiskTool, ARefreshAgainstAToolThatOnlyAddsUp)
{
    const Host host = linuxHost();
    const Workspace workspace;
    QStringList roots;
    for (int index = 0; index < repositoryCount; ++index) {
        const Repository repository = workspace.repository(u"project-%1"_s.arg(index));
        repository.commit(u".gitignore"_s, "node_modules\n");
        roots << repository.path;
    }
    Parallel::forEach(repositoryCount, repositoryCount, [&](qsizetype index) { addPackages(roots.at(index)); });
    writeFile(host.places.support + u"/settings.json"_s, workspace.settings().encode());

    const QByteArray request =
        R"({"id":1,"method":"tools/call","params":{"name":"tessarune_disk","arguments":{"refresh":true}}})";
    const auto refresh = [&] {
        EXPECT_TRUE(MCPServer::reply(request, MCPServer::Probe::live(host))->contains(R"(\"fromCache\": false)"));
    };
    const auto gdu = [&] {
        EXPECT_TRUE(Shell::outputOf(Shell::run(u"/usr/bin/gdu"_s, {u"-n"_s, u"-p"_s, workspace.root}, 600s)));
    };

    const QList<double> times = medianMilliseconds({refresh, gdu});
    reportRatio("tessarune_disk with refresh, 16 repositories of 25,000 files / gdu -n -p", times[0], times[1], 0.6);
}
