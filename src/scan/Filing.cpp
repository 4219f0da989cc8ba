#include "scan/Filing.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "scan/FolderIdentities.h"
#include "scan/MountedFolders.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>

#include <unistd.h>

namespace {

/// The folders of all projects and worktrees.
class Owners
{
public:
    struct Owner {
        QString folder;
        qsizetype project = 0;
    };

    explicit Owners(const QList<ProjectSnapshot> &projects)
    {
        for (qsizetype index = 0; index < projects.size(); ++index) {
            m_projects.insert(projects[index].rootPath, index);
            for (const WorktreeSnapshot &worktree : projects[index].worktrees)
                m_projects.insert(worktree.path, index);
        }
    }

    QStringList folders() const { return m_projects.keys(); }

    /// The folders, then every folder above one of them.
    QStringList foldersAndAbove() const
    {
        QStringList folders = this->folders();
        for (const QString &folder : this->folders()) {
            for (QString above = parentPath(folder); above.size() > 1; above = parentPath(above))
                folders << above;
        }
        folders.removeDuplicates();
        return folders;
    }

    /// The projects with a folder that the container reaches through a mount of a folder above it.
    QSet<qsizetype> reachedFromAbove(const ContainerSnapshot &container) const
    {
        QSet<qsizetype> reached;
        for (const auto &[folder, project] : m_projects.asKeyValueRange()) {
            if (!reached.contains(project) && container.reachesFromAbove(folder))
                reached << project;
        }
        return reached;
    }

    /// The innermost folder that holds the path.
    std::optional<Owner> of(QString path) const
    {
        for (; path.size() > 1; path = parentPath(path)) {
            if (const auto found = m_projects.find(path); found != m_projects.end())
                return Owner{path, *found};
        }
        return std::nullopt;
    }

    /// wp-env keeps a stack in a folder of its own, named after the MD5 of the path of the file that describes it.
    std::optional<QString> folderOfWpEnvStack(const QString &workingDirectory) const
    {
        const QByteArray hash = workingDirectory.section(u"/.wp-env/"_s, 1).section(u'/', 0, 0).toLatin1();
        if (hash.isEmpty())
            return std::nullopt;
        const auto found = std::find_if(m_projects.keyBegin(), m_projects.keyEnd(), [&](const QString &folder) {
            return QCryptographicHash::hash(folder.toUtf8() + "/.wp-env.json", QCryptographicHash::Md5).toHex() == hash;
        });
        return found == m_projects.keyEnd() ? std::nullopt : std::optional(*found);
    }

private:
    QHash<QString, qsizetype> m_projects;
};

/// The folder by which to file a container, or empty when its working folder will do or nothing does.
QString folderInPlaceOfWorkingDirectory(const ContainerSnapshot &container, const Owners &owners)
{
    if (const auto folder = owners.folderOfWpEnvStack(container.workingDirectory))
        return *folder;
    if (owners.of(container.workingDirectory))
        return {};
    QString longest;
    for (const QString &mount : container.mountSources) {
        if (const auto owner = owners.of(mount); owner && owner->folder.size() > longest.size())
            longest = owner->folder;
    }
    return longest;
}

/// The checkout whose folder holds the container's working folder, or empty when that names none.
QString checkoutItWorksIn(const ContainerSnapshot &container, const Owners &owners)
{
    if (const auto folder = owners.folderOfWpEnvStack(container.workingDirectory))
        return *folder;
    for (const QString &folder : {container.workingDirectory, container.mappedWorkingDirectory}) {
        if (const auto owner = owners.of(folder))
            return owner->folder;
    }
    return {};
}

/// The container with its host folders named as the projects and the folders above them are, whichever path Docker was
/// given: a bind mount of a worktree or of a folder above it shows the same folder under another name.
ContainerSnapshot namedAsOwners(ContainerSnapshot container, FolderIdentities &identities)
{
    const auto rename = [&](QString &path) {
        if (const auto found = identities.holding(path))
            path = found->path;
    };
    for (QString &mount : container.mountSources)
        rename(mount);
    rename(container.workingDirectory);
    rename(container.mappedWorkingDirectory);
    return container;
}

void file(ContainerSnapshot container, const Owners &owners, SnapshotScanResult &result)
{
    container.filedUnder = folderInPlaceOfWorkingDirectory(container, owners);
    container.worksIn = checkoutItWorksIn(container, owners);
    const auto owner = owners.of(container.filingPath());
    (owner ? result.projects[owner->project].containers : result.unownedContainers) << container;

    QSet<qsizetype> told;
    if (owner)
        told << owner->project;
    for (const QString &mount : std::as_const(container.mountSources)) {
        if (const auto other = owners.of(mount); other && !told.contains(other->project)) {
            told << other->project;
            result.projects[other->project].sharedContainers << container;
        }
    }
    // A mount of a folder that holds checkouts: the projects folder, or a main checkout with worktrees inside it.
    for (const qsizetype project : owners.reachedFromAbove(container)) {
        if (!told.contains(project))
            result.projects[project].sharedContainers << container;
    }
}

/// The process, filed under the checkout that its working folder is, whatever way its path takes there. `within` is
/// how the process itself reaches its working folder, when that was read; else `mounted` reads it as we see it.
ProcessListener filedByIdentity(ProcessListener listener, const Owners &owners, FolderIdentities &identities,
                                const QList<FolderUsers::Folder> *within, MountedFolders *mounted)
{
    listener.filedUnder.clear();
    const auto owner = owners.of(listener.workingDirectory);
    const auto found = within ? identities.holding(listener.workingDirectory, *within)
        : mounted
        ? identities.holding(listener.workingDirectory, mounted->within(int(::getpid()), {}, listener.workingDirectory))
        : identities.holding(listener.workingDirectory, owner ? owner->folder : QString());
    if (found)
        listener.filedUnder = found->path == listener.workingDirectory ? QString() : found->path;
    return listener;
}

} // namespace

SnapshotScanResult filed(QList<ProjectSnapshot> projects, const QList<ContainerSnapshot> &containers,
                         const QList<ProcessListener> &listeners, const std::optional<FolderUsers> &users,
                         Processes *processes)
{
    for (ProjectSnapshot &project : projects) {
        project.containers.clear();
        project.sharedContainers.clear();
        project.listeners.clear();
    }
    const Owners owners(projects);
    SnapshotScanResult result{.projects = std::move(projects)};
    FolderIdentities ownersAndAbove(owners.foldersAndAbove());
    for (const ContainerSnapshot &container : containers)
        file(namedAsOwners(container, ownersAndAbove), owners, result);
    FolderIdentities identities(owners.folders());
    QHash<int, QList<FolderUsers::Folder>> workingFolders;
    if (users) {
        for (const FolderUsers::User &user : users->users) {
            if (user.use == FolderUsers::Use::workingFolder && !user.within.isEmpty())
                workingFolders.insert(user.pid, user.within);
        }
    }
    std::optional<MountedFolders> mounted;
    if (processes)
        mounted.emplace(*processes);
    for (const ProcessListener &listener : listeners) {
        const auto within = workingFolders.constFind(listener.pid);
        const ProcessListener filedListener =
            filedByIdentity(listener, owners, identities, within == workingFolders.cend() ? nullptr : &*within,
                            mounted ? &*mounted : nullptr);
        const auto owner = owners.of(filedListener.filingPath());
        (owner ? result.projects[owner->project].listeners : result.unownedListeners) << filedListener;
    }
    return result;
}
