#include "ui/disk/DiskCatalog.h"

#include "base/Overloaded.h"

void DiskTally::add(const DiskEntry &entry)
{
    ++m_count;
    if (entry.overlaps)
        m_overlapping.insert(entry.path, entry.bytes);
    else
        m_separateBytes += entry.bytes;
}

void DiskTally::remove(const DiskEntry &entry)
{
    --m_count;
    if (entry.overlaps)
        m_overlapping.remove(entry.path);
    else
        m_separateBytes -= entry.bytes;
}

template<typename Use>
auto DiskCatalog::visit(const DiskEntry &entry, Use use) const
{
    switch (entry.kind) {
    case DiskKind::cache:
        return use(m_scan.caches.at(entry.index));
    case DiskKind::space:
        return use(m_scan.agentSpaces.at(entry.index));
    case DiskKind::artifact:
        return use(m_scan.artifacts.at(entry.index));
    case DiskKind::version:
        return use(m_scan.olderVersions.at(entry.index));
    case DiskKind::tool:
        break;
    }
    return use(m_scan.toolCaches.at(entry.index));
}

template<typename Item>
void DiskCatalog::addEntries(DiskKind kind, const QList<Item> &items)
{
    m_entries.reserve(m_entries.size() + items.size());
    m_positions.reserve(m_entries.size() + items.size());
    for (qsizetype index = 0; index < items.size(); ++index) {
        const Item &item = items.at(index);
        m_positions.insert(item.path, m_entries.size());
        m_entries << DiskEntry{.path = item.path, .kind = kind, .index = index, .bytes = item.bytes};
        if constexpr (std::is_same_v<Item, ToolCacheItem>)
            m_entries.last().selectable = item.isActionable();
    }
}

void DiskCatalog::update(const DiskScanResult &scan, DiskGrader grader)
{
    const bool isNew = !holds(scan);
    m_scan = scan;
    m_grader = std::move(grader);
    if (isNew) {
        m_entries.clear();
        m_positions.clear();
        addEntries(DiskKind::cache, scan.caches);
        addEntries(DiskKind::space, scan.agentSpaces);
        addEntries(DiskKind::artifact, scan.artifacts);
        addEntries(DiskKind::version, scan.olderVersions);
        addEntries(DiskKind::tool, scan.toolCaches);
        markOverlaps();
    }
    for (DiskEntry &entry : m_entries)
        entry.grade = visit(entry, [this](const auto &item) { return m_grader->verdict(item).grade; });
}

bool DiskCatalog::holds(const DiskScanResult &scan) const
{
    // Lists that share their data compare at once.
    return m_scan.caches == scan.caches && m_scan.agentSpaces == scan.agentSpaces && m_scan.artifacts == scan.artifacts
        && m_scan.olderVersions == scan.olderVersions && m_scan.toolCaches == scan.toolCaches;
}

const DiskEntry *DiskCatalog::entryAt(const QString &path) const
{
    const auto position = m_positions.constFind(path);
    return position == m_positions.cend() ? nullptr : &m_entries.at(*position);
}

DiskPageItem DiskCatalog::item(const DiskEntry &entry) const
{
    return visit(entry, [this](const auto &item) { return diskPageItem(item, *m_grader); });
}

std::optional<QString> DiskCatalog::projectName(const DiskEntry &entry) const
{
    using Name = std::optional<QString>;
    return visit(entry,
                 Overloaded{[this](const AgentSpaceItem &space) {
                                const WorkspaceRow *row = m_grader->rowOf(space);
                                return row ? Name(row->project.name) : Name();
                            },
                            [](const ToolCacheItem &) { return Name(); },
                            [](const auto &item) { return Name(item.projectName); }});
}

std::optional<ArtifactCategory> DiskCatalog::category(const DiskEntry &entry) const
{
    if (entry.kind != DiskKind::artifact)
        return std::nullopt;
    return m_scan.artifacts.at(entry.index).category;
}

QString DiskCatalog::searchText(const DiskEntry &entry) const
{
    const Overloaded fields{
        // The command palette finds a cache by its path, and hands that query on.
        [](const CacheDirItem &item) { return QStringList{item.name, item.projectName, item.contextPath, item.path}; },
        [&](const AgentSpaceItem &item) {
            return QStringList{item.title, item.detail, projectName(entry).value_or(QString())};
        },
        [](const ArtifactItem &item) { return QStringList{item.name, item.relativePath, item.projectName}; },
        [](const OlderVersionItem &item) {
            return QStringList{item.name, item.relativePath, item.projectName, item.keptName};
        },
        [](const ToolCacheItem &item) { return QStringList{item.tool, item.title, item.detail}; }};
    return visit(entry, fields).join(u' ').toLower();
}

void DiskCatalog::markOverlaps()
{
    for (DiskEntry &entry : m_entries) {
        const QString &path = entry.path;
        for (qsizetype end = path.lastIndexOf(u'/'); end > 0; end = path.lastIndexOf(u'/', end - 1)) {
            const auto outer = m_positions.constFind(QString::fromRawData(path.constData(), end));
            if (outer != m_positions.cend())
                entry.overlaps = m_entries[*outer].overlaps = true;
        }
    }
}
