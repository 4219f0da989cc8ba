#include "scan/FolderIdentities.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "platform/FileStatus.h"

FolderIdentities::FolderIdentities(QStringList folders) : m_folders(std::move(folders)) {}

std::optional<FolderIdentities::Identity> FolderIdentities::identityOf(const QString &folder)
{
    const auto seen = m_seen.constFind(folder);
    if (seen != m_seen.cend())
        return *seen;
    const auto status = fileIdentity(folder);
    const auto identity =
        status && status->isFolder() ? std::optional(Identity{status->device, status->inode}) : std::nullopt;
    m_seen.insert(folder, identity);
    return identity;
}

void FolderIdentities::read()
{
    if (std::exchange(m_isRead, true))
        return;
    for (const QString &folder : std::as_const(m_folders)) {
        const auto identity = folder != u"/" ? identityOf(folder) : std::nullopt;
        if (identity && !m_byIdentity.contains(*identity))
            m_byIdentity.insert(*identity, folder);
    }
}

std::optional<FolderIdentities::Found> FolderIdentities::holding(const QString &path,
                                                                 const QList<FolderUsers::Folder> &within)
{
    read();
    for (qsizetype depth = 0; depth < within.size(); ++depth) {
        const auto found = m_byIdentity.constFind(within[depth]);
        if (found == m_byIdentity.cend())
            continue;
        // The path's text below that folder names the folder itself only where each step is the one it names.
        const QString spelled = depth > 0 ? *found + u'/' + path.section(u'/', -depth) : *found;
        return Found{*found, depth == 0 || identityOf(spelled) == within.first() ? spelled : *found};
    }
    return std::nullopt;
}

std::optional<FolderIdentities::Found> FolderIdentities::holding(const QString &path, const QString &textOwner)
{
    if (!path.startsWith(u'/'))
        return std::nullopt;
    read();
    if (m_byIdentity.isEmpty())
        return std::nullopt;

    for (QString above = path; above != textOwner; above = parentPath(above)) {
        const auto identity = identityOf(above);
        if (const auto found = identity ? m_byIdentity.constFind(*identity) : m_byIdentity.cend();
            found != m_byIdentity.cend()) {
            const QString below = above == u"/" ? path : path.mid(above.size());
            return Found{*found, *found + below};
        }
        if (above == u"/")
            break;
    }
    return std::nullopt;
}
