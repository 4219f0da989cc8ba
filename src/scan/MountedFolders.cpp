#include "scan/MountedFolders.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "platform/FileStatus.h"

#include <algorithm>

#include <unistd.h>

namespace {

/// A mount that shows what another shows, shown again by another, and so on: enough for any sandbox, and an end to a
/// table that leads in a circle.
constexpr int mostHops = 4;

/// The path below a folder, "/" and all.
QString joined(const QString &folder, const QString &below)
{
    if (below.isEmpty())
        return folder;
    return folder == u"/" ? below : folder + below;
}

} // namespace

MountedFolders::MountedFolders(Processes &processes) : m_processes(processes), m_ours{int(::getpid()), {}} {}

std::optional<MountedFolders::Placed> MountedFolders::at(const QString &path)
{
    const auto seen = m_seen.constFind(path);
    if (seen != m_seen.cend())
        return *seen;
    const auto status = targetStatus(path);
    const auto placed = status && status->identity.isFolder()
        ? std::optional(Placed{{status->identity.device, status->identity.inode}, status->mountID})
        : std::nullopt;
    return *m_seen.insert(path, placed);
}

void MountedFolders::read(int pid)
{
    if (m_read.contains(pid))
        return;
    m_read << pid;
    const auto table = m_processes.mountsOf(pid);
    const QList<Mount> mounts = table.value_or(QList<Mount>());
    for (const Mount &mount : mounts)
        m_mounts.insert(mount.id, mount);
    if (pid == m_ours.pid) {
        m_ourMounts = mounts;
        m_oursUnread = !table;
    }
}

const Mount *MountedFolders::mount(int pid, quint64 id)
{
    // A mount's number is the machine's, so the table of whichever process first showed it will do.
    read(m_ours.pid);
    if (!m_mounts.contains(id))
        read(pid);
    const auto found = m_mounts.constFind(id);
    return found != m_mounts.cend() ? &*found : nullptr;
}

/// Where what the mount shows at its root, and the path `below` that, lie besides, each in the view that reaches it.
QList<std::pair<MountedFolders::View, QString>> MountedFolders::shownElsewhere(const View &view, const Mount &mount,
                                                                               const Placed &root, const QString &below)
{
    QList<std::pair<View, QString>> places;
    if (!mount.layers.isEmpty()) {
        // Its maker named them, in its own view or, for a sandbox that made them before it moved in, in ours.
        for (const QString &layer : mount.layers) {
            for (const View &maker : {view, m_ours}) {
                if (layer.startsWith(u'/') && at(maker.root + layer) && !places.contains({maker, joined(layer, below)}))
                    places.append({maker, joined(layer, below)});
                if (view.root.isEmpty())
                    break;
            }
        }
        return places;
    }
    // The same file system where we see the most of it, which shows that folder at its own path.
    const Mount *whole = nullptr;
    for (const Mount &candidate : std::as_const(m_ourMounts)) {
        if (candidate.device == mount.device && candidate.id != mount.id && isAtOrUnder(mount.root, candidate.root)
            && (!whole || candidate.root.size() < whole->root.size()))
            whole = &candidate;
    }
    if (!whole)
        return places;
    const QString path = joined(whole->point, whole->root == u"/" ? mount.root : mount.root.mid(whole->root.size()));
    // Another mount over that path would show some other folder there.
    if (const auto there = at(path); there && there->folder == root.folder)
        places.append({m_ours, path});
    return places;
}

void MountedFolders::walk(const View &view, const QString &path, const QString &itself, int hops, Walk &found)
{
    // Our own paths need no copy.
    const auto reach = [&](const QString &inView) { return view.root.isEmpty() ? inView : view.root + inView; };
    QString above = path;
    std::optional<Placed> placed = at(itself.isEmpty() ? reach(path) : itself);
    for (;;) {
        const bool isTop = above == u"/";
        // Our own root holds everything, and so tells nothing.
        if (placed && !(isTop && view.root.isEmpty()) && !found.folders.contains(placed->folder))
            found.folders << placed->folder;
        const QString parent = isTop ? QString() : parentPath(above);
        const std::optional<Placed> up = isTop ? std::nullopt : at(reach(parent));
        // Where the folder above lies on another mount, this one shows its root here.
        const bool isRootOfItsMount = placed && placed->mount != 0 && (isTop || !up || up->mount != placed->mount);
        const Mount *const shown = isRootOfItsMount && hops < mostHops ? mount(view.pid, placed->mount) : nullptr;
        // Most mounts show a whole file system of their own, and nothing that lies elsewhere.
        if (shown && shown->point == above && (shown->root != u"/" || !shown->layers.isEmpty())) {
            const QString below = isTop ? (path == u"/" ? QString() : path) : path.mid(above.size());
            for (const auto &[elsewhere, place] : shownElsewhere(view, *shown, *placed, below)) {
                if (elsewhere.root.isEmpty() && !found.elsewhere.contains(place))
                    found.elsewhere << place;
                walk(elsewhere, place, {}, hops + 1, found);
            }
        }
        if (isTop)
            return;
        above = parent;
        placed = up;
    }
}

QList<FolderUsers::Folder> MountedFolders::within(int pid, const ProcessView &view, const QString &path,
                                                  const QString &itself)
{
    Walk found;
    found.folders.reserve(path.count(u'/') + 1);
    walk(view.root.isEmpty() ? m_ours : View{pid, view.root}, path, itself, 0, found);
    return found.folders;
}

QStringList MountedFolders::elsewhere(const QString &path)
{
    Walk found;
    walk(m_ours, path, {}, 0, found);
    return found.elsewhere;
}

std::optional<QList<Mount>> MountedFolders::overlaysOver(const QString &path)
{
    read(m_ours.pid);
    if (m_oursUnread)
        return std::nullopt;
    const auto folder = at(path);
    // A layer named from the folder where its maker worked tells nothing here.
    const auto reaches = [&](const QString &layer) {
        return layer.startsWith(u'/')
            && (isAtOrUnder(standardizedPath(layer), path)
                || (folder && within(m_ours.pid, {}, layer).contains(folder->folder)));
    };
    QList<Mount> overlays;
    for (const Mount &mount : std::as_const(m_ourMounts)) {
        if (std::ranges::any_of(mount.layers, reaches) || (!mount.workFolder.isEmpty() && reaches(mount.workFolder)))
            overlays << mount;
    }
    return overlays;
}
