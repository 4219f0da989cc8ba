#include "ui/disk/DiskSelection.h"

#include "base/Literals.h"
#include "base/Text.h"
#include "model/Formatters.h"

#include <algorithm>

namespace {

/// Where the plan holds each kind.
struct KindFields {
    qsizetype TrashPlan::*count;
    quint64 TrashPlan::*bytes;
};

const PerDiskKind<KindFields> &kindFields()
{
    static const PerDiskKind<KindFields> fields{{{
        {&TrashPlan::cacheCount, &TrashPlan::cacheBytes},
        {&TrashPlan::spaceCount, &TrashPlan::spaceBytes},
        {&TrashPlan::artifactCount, &TrashPlan::artifactBytes},
        {&TrashPlan::versionCount, &TrashPlan::versionBytes},
        {&TrashPlan::toolCount, &TrashPlan::toolBytes},
    }}};
    return fields;
}

} // namespace

qsizetype TrashPlan::count(DiskKind kind) const
{
    return this->*kindFields()[kind].count;
}

quint64 TrashPlan::bytes(DiskKind kind) const
{
    return this->*kindFields()[kind].bytes;
}

QString TrashPlan::summary() const
{
    return dotted({counted(totalCount, u"item"_s) + u" selected · goes to Trash, restorable"_s,
                   inUseCount > 0 ? u"%1 in use"_s.arg(inUseCount) : QString()});
}

QList<TrashPlan::Line> TrashPlan::lines() const
{
    struct Words {
        DiskKind kind;
        QString icon;
        QString one;
        QString several;
        QString note;
    };
    static const Words table[] = {
        {DiskKind::cache, u"shippingbox"_s, u"build cache"_s, u"build caches"_s,
         u"regenerate on the next install or build"_s},
        {DiskKind::space, u"wand.and.stars"_s, u"agent workspace"_s, u"agent workspaces"_s,
         u"scratch space. Sessions and transcripts stay."_s},
        {DiskKind::version, u"doc.on.doc"_s, u"older version"_s, u"older versions"_s,
         u"the newest copy of each stays. Untracked files only."_s},
        {DiskKind::tool, u"shippingbox"_s, u"tool cache"_s, u"tool caches"_s,
         u"outside your projects. Caches come back on their own. Sessions and models only come back if the tool "
         u"downloads them again."_s},
        {DiskKind::artifact, u"photo.on.rectangle"_s, u"generated artifact"_s, u"generated artifacts"_s,
         u"untracked files only. Nothing in the repo."_s},
    };
    QList<Line> lines;
    for (const auto &[kind, icon, one, several, note] : table) {
        if (count(kind) > 0)
            lines << Line{icon, counted(count(kind), one, several), bytes(kind), note};
    }
    return lines;
}

QString TrashPlan::inUseWarning() const
{
    return counted(inUseCount, u"selected item is"_s, u"selected items are"_s)
        + u" marked IN USE. These are skipped. Stop or close the processes, containers or agent sessions using them "
          u"before cleaning up."_s;
}

QString TrashPlan::trashButtonTitle() const
{
    return dotted({u"Move %1 to Trash"_s.arg(counted(trashableCount(), u"item"_s)),
                   inUseCount > 0 ? u"skipping %1 in use"_s.arg(inUseCount) : formattedMemory(totalBytes)});
}

TrashPlan DiskSelection::plan() const
{
    // Sizes are worked out here, once a drawing, since an overlapping item makes them cost more than a tick should.
    TrashPlan plan{.inUseCount = m_inUsePaths.size(), .totalCount = m_total.count(), .totalBytes = m_total.bytes()};
    for (const KindMeta &meta : kindMeta()) {
        plan.*kindFields()[meta.kind].count = m_kinds[meta.kind].count();
        plan.*kindFields()[meta.kind].bytes = m_kinds[meta.kind].bytes();
    }
    return plan;
}

bool DiskSelection::containsAll(const QList<const DiskEntry *> &entries) const
{
    return std::ranges::all_of(entries,
                               [this](const DiskEntry *entry) { return !entry->selectable || contains(*entry); });
}

void DiskSelection::add(const DiskEntry &entry)
{
    if (!entry.selectable || contains(entry))
        return;
    m_paths << entry.path;
    if (entry.grade == DiskVerdict::Grade::inUse)
        m_inUsePaths << entry.path;
    m_kinds[entry.kind].add(entry);
    m_total.add(entry);
}

void DiskSelection::remove(const DiskEntry &entry)
{
    if (!m_paths.remove(entry.path))
        return;
    m_inUsePaths.remove(entry.path);
    m_kinds[entry.kind].remove(entry);
    m_total.remove(entry);
}

void DiskSelection::toggle(const DiskEntry &entry)
{
    if (contains(entry))
        remove(entry);
    else
        add(entry);
}

void DiskSelection::follow(const DiskCatalog &catalog)
{
    const QSet<QString> paths = m_paths;
    clear();
    for (const QString &path : paths) {
        if (const DiskEntry *entry = catalog.entryAt(path))
            add(*entry);
    }
}
