#include "disk/GitFiles.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "scan/Git.h"

#include <algorithm>

namespace DiskReclaimScanner {

namespace {

constexpr auto gitTimeout = 20s;

bool hasGitEntryAtOrAbove(const QString &root)
{
    for (QString folder = standardizedPath(root);; folder = parentPath(folder)) {
        if (entryExists(folder + u"/.git"_s))
            return true;
        if (folder == u"/")
            return false;
    }
}

std::optional<QByteArrayList> listFiles(const Programs &programs, const QString &root, const QStringList &selection)
{
    const auto output =
        Shell::outputOf(runGit(programs, root, QStringList{u"ls-files"_s} << selection << u"-z"_s, gitTimeout));
    if (!output)
        return std::nullopt;
    QByteArrayList paths = output->split('\0');
    paths.removeAll(QByteArray());
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool holds(const QByteArrayList &sorted, const QByteArray &path)
{
    return std::binary_search(sorted.begin(), sorted.end(), path);
}

} // namespace

bool GitFiles::isUntracked(const QString &relativePath) const
{
    return state == State::notRepository || holds(untracked, relativePath.toUtf8());
}

bool GitFiles::hasNoTrackedFiles(const QString &relativePath) const
{
    const QByteArray path = relativePath.toUtf8();
    if (state == State::unverified || holds(tracked, path))
        return false;
    const QByteArray prefix = path + '/';
    const auto first = std::lower_bound(tracked.begin(), tracked.end(), prefix);
    return first == tracked.end() || !first->startsWith(prefix);
}

GitFiles gitFiles(const Programs &programs, const QString &root)
{
    const ShellOutcome inside = runGit(programs, root, {u"rev-parse"_s, u"--is-inside-work-tree"_s}, gitTimeout);
    if (!inside)
        return {};
    if (inside->exitCode != 0) {
        // Git says the same of a repository that is merely damaged.
        const bool isOutside = inside->standardError.contains("not a git repository") && !hasGitEntryAtOrAbove(root);
        return {isOutside ? GitFiles::State::notRepository : GitFiles::State::unverified};
    }
    if (inside->standardOutput.trimmed() != "true")
        return {};

    const auto tracked = listFiles(programs, root, {u"--cached"_s});
    if (!tracked)
        return {};
    const auto untracked = listFiles(programs, root, {u"--others"_s, u"--exclude-standard"_s});
    if (!untracked)
        return {};
    return {GitFiles::State::listed, *untracked, *tracked};
}

bool gitIgnoresFolder(const Programs &programs, const QString &root, const QString &relativePath)
{
    // Git would read a leading colon as an instruction and answer for another folder.
    const QString literal = relativePath.startsWith(u':') ? u"./"_s + relativePath : relativePath;
    return Shell::outputOf(runGit(programs, root, {u"check-ignore"_s, u"-q"_s, u"--"_s, literal + u'/'}, gitTimeout))
        .has_value();
}

} // namespace DiskReclaimScanner
