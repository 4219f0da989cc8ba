#include "kit/Workspace.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Shell.h"
#include "kit/TestFiles.h"

#include <QDateTime>
#include <QDir>

namespace {

QString flattened(QString name)
{
    return name.replace(u'/', u'-');
}

} // namespace

QString Checkout::git(const QStringList &arguments) const
{
    const QString date = u"%1 +0000"_s.arg(QDateTime::currentSecsSinceEpoch() - age.count());
    ShellOptions options{.currentDirectory = path};
    for (const QString &role : {u"GIT_AUTHOR_"_s, u"GIT_COMMITTER_"_s}) {
        options.environment[role + u"NAME"_s] = u"Ada"_s;
        options.environment[role + u"EMAIL"_s] = u"ada@example.com"_s;
        options.environment[role + u"DATE"_s] = date;
    }
    const auto result = Shell::run(u"/usr/bin/git"_s, arguments, 120s, options);
    const auto output = Shell::outputOf(result);
    EXPECT_TRUE(output) << "git " << arguments.join(u' ') << ": "
                        << (result ? QString::fromUtf8(result->standardError) : result.error().message);
    return QString::fromUtf8(output.value_or(QByteArray())).trimmed();
}

QString Checkout::write(const QString &relativePath, const QByteArray &contents) const
{
    return writeFile(path + u'/' + relativePath, contents);
}

void Checkout::commit(const QString &relativePath, const QByteArray &contents) const
{
    write(relativePath, contents);
    git({u"add"_s, u"--all"_s});
    git({u"commit"_s, u"--message"_s, u"Write "_s + relativePath});
}

bool Checkout::exists() const
{
    return entryExists(path);
}

Checkout Repository::worktree(const QString &branch, const QString &folder) const
{
    const Checkout tree{folder.isEmpty() ? path + u'-' + flattened(branch) : folder, age};
    git({u"worktree"_s, u"add"_s, u"-b"_s, branch, tree.path});
    return tree;
}

Checkout Repository::pushedWorktree(const QString &branch, const QString &folder) const
{
    const Checkout tree = worktree(branch, folder);
    tree.commit(flattened(branch) + u".txt"_s);
    tree.git({u"push"_s, u"--set-upstream"_s, u"origin"_s, branch});
    return tree;
}

Checkout Repository::mergedWorktree(const QString &branch, const QString &folder) const
{
    const Checkout tree = pushedWorktree(branch, folder);
    git({u"merge"_s, u"--no-ff"_s, u"--no-edit"_s, branch});
    git({u"push"_s, u"origin"_s, u"main"_s});
    return tree;
}

Checkout Repository::movedWorktree(const Checkout &tree, const QByteArray &name) const
{
    const Checkout moved{decodedPath(encodedPath(parentPath(path)) + '/' + name), age};
    git({u"worktree"_s, u"move"_s, tree.path, moved.path});
    return moved;
}

Repository Workspace::repository(const QString &name, std::chrono::seconds age) const
{
    const Checkout remote{Sandbox::root() + u"/remotes/"_s + flattened(name) + u".git"_s, age};
    const Repository repository{{root + u'/' + name, age}};
    QDir().mkpath(remote.path);
    QDir().mkpath(repository.path);
    remote.git({u"init"_s, u"--bare"_s, u"--template="_s, u"--initial-branch=main"_s});
    repository.git({u"init"_s, u"--template="_s, u"--initial-branch=main"_s});
    repository.git({u"remote"_s, u"add"_s, u"origin"_s, remote.path});
    repository.commit(u"README.md"_s);
    repository.git({u"push"_s, u"--set-upstream"_s, u"origin"_s, u"main"_s});
    repository.git({u"remote"_s, u"set-head"_s, u"origin"_s, u"main"_s});
    return repository;
}
