#include "scan/RepositoryDiscovery.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Parallel.h"
#include "base/Paths.h"
#include "model/CacheNames.h"
#include "scan/GitFolders.h"

#include <QMap>

#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int searchDepth = 4;
constexpr int foldersAtOnce = 8;

struct Visit {
    std::optional<GitFolders> git;
    QStringList subfolders;
};

bool isRealFolder(DIR *parent, const dirent &entry)
{
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat status;
    return ::fstatat(::dirfd(parent), entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
}

QStringList searchableSubfolders(const QString &folder)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> listing(::opendir(encodedPath(folder).constData()), ::closedir);
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    QStringList subfolders;
    while (const dirent *entry = listing ? ::readdir(listing.get()) : nullptr) {
        if (entry->d_name[0] == '.' || !isRealFolder(listing.get(), *entry))
            continue;
        const QString name = decodedPath(entry->d_name);
        if (name != u"_archived" && !cacheDirNames().contains(name))
            subfolders << prefix + name;
    }
    return subfolders;
}

/// Whether the Git folder is one that a superproject keeps for a submodule.
bool isKeptBySuperproject(const QString &gitFolder)
{
    for (QString folder = parentPath(gitFolder); folder != u"/"; folder = parentPath(folder)) {
        if (folder.endsWith(u"/modules") && entryExists(parentPath(folder) + u"/HEAD"_s))
            return true;
    }
    return false;
}

/// A submodule that was cloned before it was added has a Git folder of its own, and only the list names it.
bool isListedAsSubmodule(const QString &checkout)
{
    for (QString above = parentPath(checkout); above != u"/"; above = parentPath(above)) {
        if (!entryExists(above + u"/.git"_s))
            continue;
        const QByteArray line = "path = " + encodedPath(QStringView(checkout).sliced(above.size() + 1)) + '\n';
        return readFile(above + u"/.gitmodules"_s).value_or(QByteArray()).contains(line);
    }
    return false;
}

std::optional<GitFolders> projectFoldersOf(const QString &folder)
{
    auto git = entryExists(folder + u"/.git"_s) ? gitFoldersOf(folder) : std::nullopt;
    if (!git || isKeptBySuperproject(git->common) || isListedAsSubmodule(folder))
        return std::nullopt;
    return git;
}

} // namespace

QList<FoundRepository> findRepositories(const QStringList &roots)
{
    QStringList level =
        mapped(filtered(roots, [](const QString &root) { return root.startsWith(u'/'); }), normalizedPath);
    QMap<QString, FoundRepository> found;
    QSet<QString> seen;
    // Level by level, so that where roots overlap a folder is first met with the most depth left.
    for (int depth = 0; depth <= searchDepth; ++depth) {
        level.removeDuplicates();
        level.removeIf([&](const QString &folder) { return seen.contains(folder); });
        const auto visits = Parallel::map(level, foldersAtOnce, [&](const QString &folder) {
            return Visit{projectFoldersOf(folder), depth < searchDepth ? searchableSubfolders(folder) : QStringList()};
        });

        QStringList below;
        for (qsizetype index = 0; index < level.size(); ++index) {
            const auto &[git, subfolders] = visits[index];
            seen << level[index];
            below << subfolders;
            if (!git)
                continue;
            FoundRepository &repository = found[git->common];
            repository.commonFolder = git->common;
            repository.checkouts << level[index];
            if (git->own == git->common)
                repository.mainCheckout = level[index];
        }
        level = below;
    }
    return found.values();
}
