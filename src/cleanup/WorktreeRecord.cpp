#include "cleanup/WorktreeRecord.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "cleanup/WorktreeState.h"
#include "scan/Git.h"
#include "scan/GitFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace {

constexpr auto checkTimeout = 20s;
constexpr auto dropTimeout = 60s;
/// More than a long-lived worktree gathers, and few enough for one command line.
constexpr qsizetype mostReflogCommits = 20'000;

QStringList subfolders(const QString &folder)
{
    QStringList paths;
    for (const QString &name :
         QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        paths << folder + u'/' + name;
    return paths;
}

/// A submodule's name may have slashes, and it may have submodules of its own.
QStringList submoduleRepositories(const QString &modulesFolder)
{
    QStringList repositories;
    for (const QString &folder : subfolders(modulesFolder)) {
        if (entryExists(folder + u"/HEAD"_s))
            repositories << folder << submoduleRepositories(folder + u"/modules"_s);
        else
            repositories << submoduleRepositories(folder);
    }
    return repositories;
}

/// Runs Git on a Git folder alone, whatever has become of its checkout.
ShellOutcome runInGitFolder(const Programs &programs, const QString &folder, const QStringList &arguments,
                            std::chrono::milliseconds timeout)
{
    return runGit(programs, folder, QStringList{u"--git-dir=."_s, u"--work-tree=."_s} + arguments, timeout);
}

/// `refusal` when the revisions name any commit.
std::optional<QString> commitsBlocker(const Programs &programs, const QString &folder, const QStringList &revisions,
                                      const QString &refusal)
{
    const auto commit = Shell::outputOf(
        runInGitFolder(programs, folder, QStringList{u"rev-list"_s, u"--max-count=1"_s} + revisions, checkTimeout));
    if (!commit)
        return u"Git could not tell whether commits would be lost, so it was left alone."_s;
    return commit->isEmpty() ? std::nullopt : std::optional(refusal);
}

/// The commits named in the reflogs that live in the record: those of its HEAD and of its private refs. Nothing
/// when one of them could not be read.
std::optional<QStringList> ownReflogCommits(const QString &folder)
{
    static const QRegularExpression objectName(u"^[0-9a-f]{40}([0-9a-f]{24})?$"_s);
    if (entryExists(folder + u"/logs"_s) && !QDir(folder + u"/logs"_s).isReadable())
        return std::nullopt;
    QStringList commits;
    QDirIterator logs(folder + u"/logs"_s, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (logs.hasNext()) {
        const auto contents = readFile(logs.next());
        if (!contents)
            return std::nullopt;
        for (const QByteArray &line : contents->split('\n')) {
            for (const QByteArray &word : line.split(' ').mid(0, 2)) {
                const QString name = QString::fromLatin1(word);
                if (objectName.match(name).hasMatch() && name.count(u'0') != name.size())
                    commits << name;
            }
        }
    }
    commits.removeDuplicates();
    return commits;
}

/// Adds the path and the contents of the file, or of every file under the folder. False when one could not be read.
bool addFiles(QCryptographicHash &digest, const QString &path)
{
    const QFileInfo entry(path);
    QStringList files;
    if (entry.isFile() && !entry.isSymLink())
        files << path;
    else if (entry.isDir() && !entry.isReadable())
        return false;
    for (QDirIterator found(path, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
         found.hasNext();)
        files << found.next();
    files.sort();
    for (const QString &file : std::as_const(files)) {
        const auto contents = readFile(file);
        if (!contents)
            return false;
        digest.addData(encodedPath(file) + '\0' + QByteArray::number(contents->size()) + '\0');
        digest.addData(*contents);
    }
    return true;
}

/// Not being allowed to look is not the same as nothing being there.
bool isCertainlyGone(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

std::optional<WorktreeRecord> WorktreeRecord::find(const ProjectSnapshot &project, const QString &path)
{
    const QString commonFolder = project.repositoryIdentifier.value_or(project.rootPath + u"/.git"_s);
    std::optional<WorktreeRecord> found;
    for (const QString &folder : subfolders(commonFolder + u"/worktrees"_s)) {
        auto record = at(folder, path);
        if (record && found)
            return std::nullopt;
        if (record)
            found = std::move(record);
    }
    return found;
}

std::optional<WorktreeRecord> WorktreeRecord::at(const QString &folder, const QString &path)
{
    if (pathNamedIn(folder, u"gitdir") != path + u"/.git"_s)
        return std::nullopt;
    return WorktreeRecord(normalizedPath(folder), path);
}

bool WorktreeRecord::describes(const QString &checkout) const
{
    const auto folders = gitFoldersOf(checkout);
    return folders && folders->own == m_folder;
}

bool WorktreeRecord::describesOneIn(const QString &parent) const
{
    return std::ranges::any_of(subfolders(parent), [this](const QString &folder) { return describes(folder); });
}

bool WorktreeRecord::holdsSubmodule(const QString &checkout) const
{
    const auto folders = gitFoldersOf(checkout);
    return folders && isAtOrUnder(folders->own, m_folder + u"/modules"_s);
}

std::optional<QString> WorktreeRecord::dropBlocker(const Programs &programs) const
{
    if (entryExists(m_folder + u"/locked"_s))
        return u"It is locked in Git, so it was left alone."_s;
    const QString noBranch =
        u"It holds commits that are on no branch, so it was left alone. Put them on a branch first."_s;

    // What its HEAD and its private refs reach, less what the refs shared by all worktrees reach.
    const QStringList heldOnlyHere{
        u"--single-worktree"_s,
        u"--all"_s,
        u"--not"_s,
        u"--exclude=refs/worktree/*"_s,
        u"--exclude=refs/bisect/*"_s,
        u"--exclude=refs/rewritten/*"_s,
        u"--glob=refs/*"_s,
    };
    if (auto blocker = commitsBlocker(programs, m_folder, heldOnlyHere, noBranch))
        return blocker;

    // Work left behind on a detached HEAD stays in the record's own reflog, and would go with it. What the shared
    // refs and their reflogs hold stays.
    const auto reflogCommits = ownReflogCommits(m_folder);
    if (!reflogCommits || reflogCommits->size() > mostReflogCommits)
        return u"Git could not tell whether commits would be lost, so it was left alone."_s;
    if (!reflogCommits->isEmpty()) {
        const QStringList keptElsewhere{u"--not"_s, u"--single-worktree"_s, u"--all"_s, u"--reflog"_s};
        if (auto blocker =
                commitsBlocker(programs, parentPath(parentPath(m_folder)),
                               QStringList{u"--ignore-missing"_s} + *reflogCommits + keptElsewhere, noBranch))
            return blocker;
    }

    // A submodule's repository lies in the record and goes with it, and whatever no remote holds of it is lost: an
    // operation half done, a stash, and its commits. Its HEAD is detached, so a commit made there and then left is
    // held by its reflog alone.
    for (const QString &submodule : submoduleRepositories(m_folder + u"/modules"_s)) {
        const QString name = lastPathComponent(submodule);
        if (auto blocker = unfinishedOperationInSubmodule(submodule, name))
            return blocker;
        if (auto blocker = commitsBlocker(programs, submodule,
                                          {u"--ignore-missing"_s, u"refs/stash"_s, u"--not"_s, u"--remotes"_s, u"--"_s},
                                          u"Its submodule %1 has a stash, so it was left alone."_s.arg(name)))
            return blocker;
        if (auto blocker = commitsBlocker(programs, submodule, {u"--all"_s, u"--reflog"_s, u"--not"_s, u"--remotes"_s},
                                          u"Its submodule %1 has unpushed commits, so it was left alone."_s.arg(name)))
            return blocker;
    }
    return std::nullopt;
}

std::optional<WorktreeRecord::Files> WorktreeRecord::files() const
{
    const auto head = readFile(m_folder + u"/HEAD"_s);
    if (!head)
        return std::nullopt;
    QCryptographicHash refs(QCryptographicHash::Sha256);
    bool isRead = addFiles(refs, m_folder + u"/refs"_s) && addFiles(refs, m_folder + u"/logs"_s);
    // The branch's own reflog lies with the refs that all worktrees share.
    if (head->startsWith("ref: refs/"))
        isRead = isRead
            && addFiles(refs, parentPath(parentPath(m_folder)) + u"/logs/"_s + decodedPath(head->mid(5).trimmed()));
    for (const QString &submodule : submoduleRepositories(m_folder + u"/modules"_s)) {
        for (const QString &name : {u"HEAD"_s, u"packed-refs"_s, u"refs"_s, u"logs"_s})
            isRead = isRead && addFiles(refs, submodule + u'/' + name);
    }
    if (!isRead)
        return std::nullopt;
    return Files{*head, refs.result()};
}

std::optional<WorktreeRecord::Mark> WorktreeRecord::mark(const Programs &programs) const
{
    const auto read = files();
    const auto commit =
        runInGitFolder(programs, m_folder, {u"rev-parse"_s, u"--verify"_s, u"--quiet"_s, u"HEAD"_s}, checkTimeout);
    // A branch without a commit resolves to nothing, which Git tells with status 1 and no output.
    if (!read || !commit || commit->exitCode > 1 || (commit->exitCode == 1 && !commit->standardOutput.isEmpty()))
        return std::nullopt;
    return Mark{*read, commit->standardOutput};
}

ShellOutcome WorktreeRecord::drop(const Programs &programs) const
{
    if (!isCertainlyGone(m_worktreePath))
        return Failure{ShellError{u"something is at its path"_s}};
    const QString commonFolder = parentPath(parentPath(m_folder));
    return runInGitFolder(programs, commonFolder, {u"worktree"_s, u"remove"_s, m_worktreePath}, dropTimeout);
}
