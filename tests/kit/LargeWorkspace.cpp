#include "kit/LargeWorkspace.h"

#include "base/Parallel.h"
#include "base/Shell.h"
#include "kit/TestFiles.h"
#include "kit/Workspace.h"

#include <QDateTime>

namespace {

constexpr int fileCount = 500;
constexpr int folderCount = 20;
constexpr int commitCount = 60;
constexpr int buildersAtOnce = 8;

QByteArray sourceFile(int number, int version)
{
    return u"M 100644 inline src/part%1/file%2.js\ndata <<END\nexport const value%2 = %3;\nEND\n"_s
        .arg(number % folderCount)
        .arg(number)
        .arg(version)
        .toUtf8();
}

/// The history of every repository, as `git fast-import` reads it.
QByteArray history()
{
    const qint64 start = QDateTime::currentSecsSinceEpoch() - std::chrono::seconds(2 * longAgo).count();
    int mark = 0;
    QByteArray stream;
    const auto commit = [&](const QString &branch, int parent) {
        ++mark;
        stream +=
            u"commit refs/heads/%1\nmark :%2\ncommitter Ada <ada@example.com> %3 +0000\ndata <<END\nChange %2\nEND\n"_s
                .arg(branch, QString::number(mark), QString::number(start + mark))
                .toUtf8();
        if (parent > 0)
            stream += "from :" + QByteArray::number(parent) + '\n';
        stream += sourceFile(mark, mark);
    };

    commit(u"main"_s, 0);
    for (int number = 0; number < fileCount; ++number)
        stream += sourceFile(number, 0);
    while (mark < commitCount)
        commit(u"main"_s, mark);
    commit(u"pushed"_s, commitCount / 2);
    commit(u"unpushed"_s, commitCount - 1);
    return stream;
}

} // namespace

QStringList buildLargeWorkspace(const QString &root, int repositoryCount)
{
    const QString stream = writeFile(Sandbox::root() + u"/history"_s, history());
    const QString builder = script(u"build-repository"_s, R"(set -e
        git init --template= --initial-branch=main "$1"
        cd "$1"
        git fast-import < "$2"
        git reset --hard
        git branch merged main~20
        git branch dirty main~5
        for branch in main pushed; do git update-ref refs/remotes/origin/$branch $branch; done
        git symbolic-ref refs/remotes/origin/HEAD refs/remotes/origin/main
        for branch in merged pushed unpushed dirty; do git worktree add "$1-$branch" $branch; done
        echo text > "$1-dirty/notes.txt"
        # Git rereads every file that is as new as its index, which it does not have to in a checkout in use.
        touch -d '2 seconds' .git/index .git/worktrees/*/index)");

    QStringList repositories;
    QStringList checkouts;
    for (int number = 1; number <= repositoryCount; ++number) {
        repositories << root + u"/project"_s + QString::number(number);
        for (const QString &suffix : {u""_s, u"-merged"_s, u"-pushed"_s, u"-unpushed"_s, u"-dirty"_s})
            checkouts << repositories.last() + suffix;
    }
    const ShellOptions options{
        {{u"GIT_COMMITTER_DATE"_s,
          u"%1 +0000"_s.arg(QDateTime::currentSecsSinceEpoch() - std::chrono::seconds(longAgo).count())}}};
    Parallel::forEach(repositoryCount, buildersAtOnce, [&](qsizetype index) {
        EXPECT_TRUE(Shell::outputOf(Shell::run(builder, {repositories.at(index), stream}, 600s, options)));
    });
    return checkouts;
}
