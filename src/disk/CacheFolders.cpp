#include "disk/CacheFolders.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "disk/PathChecks.h"
#include "disk/TreeReader.h"
#include "model/CacheNames.h"

#include <algorithm>

namespace DiskReclaimScanner {

namespace {

constexpr qsizetype mostParentsSearched = 40;
constexpr qint64 largestTagBytes = 1 << 20;

/// Files that together prove a folder of this name. A name may have several proofs, and one is enough.
struct Proof {
    QStringView folder;
    QStringView inside;
    QStringView beside;
    QStringView alsoInside;
};

constexpr Proof proofs[]{
    {u"node_modules", u".package-lock.json"},
    {u"node_modules", u".modules.yaml"},
    {u"node_modules", u".yarn-integrity"},
    {u"node_modules", u".yarn-state.yml"},
    {u"vendor", u"composer/installed.json", u"composer.lock"},
    {u"vendor", u"composer/installed.php", u"composer.lock"},
    {u"vendor", u"modules.txt", u"go.mod"},
    {u".build", u"workspace-state.json", u"Package.swift"},
    {u"target", u".rustc_info.json", u"Cargo.toml"},
    {u".next", u"package.json", u"package.json"},
    {u".nuxt", u"nuxt.json", u"package.json"},
    {u".svelte-kit", u"tsconfig.json", u"package.json"},
    {u".venv", u"pyvenv.cfg"},
    {u"venv", u"pyvenv.cfg"},
    {u"Pods", u"Manifest.lock", u"Podfile.lock"},
    {u".gradle", u"buildOutputCleanup/cache.properties"},
    {u".terraform", u"modules/modules.json", u".terraform.lock.hcl"},
    {.folder = u".parcel-cache", .inside = u"data.mdb", .alsoInside = u"lock.mdb"},
};

bool holdsFile(const QString &folder, QStringView name)
{
    const QString path = folder + u'/' + name.toString();
    const auto identity = fileIdentity(path);
    return identity && identity->isRegularFile() && isSafeDescendant(path, folder);
}

bool hasCacheTag(const QString &folder)
{
    if (!holdsFile(folder, u"CACHEDIR.TAG"))
        return false;
    const auto tag = readFile(folder + u"/CACHEDIR.TAG"_s, largestTagBytes);
    return tag && tag->isValidUtf8() && tag->startsWith("Signature: 8a477f597d28d172789f06886806bc55");
}

/// The real folders in `folder` that lie on its volume, by name.
QStringList subfolders(const QString &folder)
{
    const auto parent = fileStatus(folder);
    QStringList found;
    for (TreeReader entries(folder); parent && entries.next();) {
        const auto status = entries.status();
        if (status && status->identity.isFolder() && status->isOnSameVolumeAs(*parent) && entries.hasTextPath())
            found << entries.path();
    }
    return found;
}

} // namespace

bool generatedCacheMarker(const QString &folder)
{
    const QString name = lastPathComponent(folder);
    return hasCacheTag(folder) || std::ranges::any_of(proofs, [&](const Proof &proof) {
               return proof.folder == name && holdsFile(folder, proof.inside)
                   && (proof.alsoInside.isEmpty() || holdsFile(folder, proof.alsoInside))
                   && (proof.beside.isEmpty() || holdsFile(parentPath(folder), proof.beside));
           });
}

bool cacheIsEligible(const Programs &programs, const QString &folder, const QString &root, const GitFiles &git)
{
    const QString relativePath = relativeToRoot(folder, root);
    if (!isSafeDescendant(folder, root) || !generatedCacheMarker(folder) || !git.hasNoTrackedFiles(relativePath))
        return false;
    return git.state == GitFiles::State::notRepository || gitIgnoresFolder(programs, root, relativePath);
}

QStringList cacheDirs(const Programs &programs, const QString &root, const QSet<QString> &ignored, const GitFiles &git)
{
    const QSet<QString> allowed = cacheDirNames() - ignored;
    QStringList folders = subfolders(root);
    QStringList parents = folders;
    // A cache folder is never searched inside, nor one whose name the user switched off.
    parents.removeIf([&](const QString &folder) {
        const QString name = lastPathComponent(folder);
        return cacheDirNames().contains(name) || ignored.contains(name) || name.startsWith(u'.')
            || hasRepositoryMetadata(folder);
    });
    for (const QString &parent : parents.mid(0, mostParentsSearched))
        folders << subfolders(parent);

    folders.removeIf([&](const QString &folder) {
        return !allowed.contains(lastPathComponent(folder)) || !cacheIsEligible(programs, folder, root, git);
    });
    return folders;
}

} // namespace DiskReclaimScanner
