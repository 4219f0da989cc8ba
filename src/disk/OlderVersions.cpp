#include "disk/OlderVersions.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "disk/FileKinds.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace DiskReclaimScanner {

namespace {

constexpr int mostStrippingPasses = 4;
/// Numbered files that were written closer together than this are a series, not copies.
constexpr auto smallestNumberedGap = 60s;

const QList<QRegularExpression> &versionSuffixPatterns()
{
    static const auto patterns = mapped(
        QStringList{
            uR"(\.previous-\d{8}(?:-\d{6})?$)"_s,
            uR"([ _-]copy(?: ?\d+)?$)"_s,
            uR"([ _-]?\(\d+\)$)"_s,
            uR"([ _.-]v\d+(?:\.\d+)*$)"_s,
            uR"([ _.-](?:final|backup|orig|draft|dup|duplicate)\d*$)"_s,
            uR"([ _.-]?\d{4}-?\d{2}-?\d{2}(?:[ _T-]?\d{2}-?\d{2}(?:-?\d{2})?)?$)"_s,
            uR"([ _-]\d{10,13}$)"_s,
        },
        [](const QString &pattern) { return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption); });
    return patterns;
}

/// What comes before the pattern, unless it does not match or would leave nothing.
std::optional<QString> before(const QRegularExpression &pattern, const QString &stem)
{
    const qsizetype start = pattern.match(stem).capturedStart();
    return start > 0 ? std::optional(stem.left(start)) : std::nullopt;
}

QString withoutOuterSeparators(QStringView stem)
{
    constexpr QStringView separators = u" -_.";
    while (!stem.isEmpty() && separators.contains(stem.front()))
        stem = stem.sliced(1);
    while (!stem.isEmpty() && separators.contains(stem.back()))
        stem.chop(1);
    return stem.toString();
}

struct Entry {
    VersionCandidate candidate;
    QString name;
    VersionKey key;
    /// A trailing number is its only sign of being a copy.
    bool numberOnly = false;

    QString groupKey(const QString &stem) const
    {
        return parentPath(candidate.path) + QChar::Null + key.ext + QChar::Null + stem;
    }
};

/// Lets "photo 2" join "photo", where there is one.
void joinNumberedCopies(QList<Entry> &entries)
{
    static const QRegularExpression trailingNumberPattern(uR"([ _-]\d{1,3}$)"_s);
    QSet<QString> keys;
    for (const Entry &entry : entries)
        keys << entry.groupKey(entry.key.stem);
    for (Entry &entry : entries) {
        const auto base = before(trailingNumberPattern, entry.key.stem);
        if (!base || !keys.contains(entry.groupKey(*base)))
            continue;
        entry.numberOnly = !entry.key.marker;
        entry.key = {*base, entry.key.ext, true};
    }
}

bool areCopies(const QList<Entry> &group)
{
    if (std::ranges::any_of(group, [](const Entry &entry) { return entry.key.marker && !entry.numberOnly; }))
        return true;
    const auto [earliest, latest] =
        std::ranges::minmax_element(group, {}, [](const Entry &entry) { return entry.candidate.modifiedAt; });
    return std::ranges::any_of(group, &Entry::numberOnly)
        && earliest->candidate.modifiedAt.secsTo(latest->candidate.modifiedAt) >= smallestNumberedGap.count();
}

bool isKeptBefore(const Entry &left, const Entry &right)
{
    if (left.candidate.modifiedAt != right.candidate.modifiedAt)
        return left.candidate.modifiedAt > right.candidate.modifiedAt;
    return left.key.marker != right.key.marker ? right.key.marker : left.name < right.name;
}

} // namespace

VersionKey versionKey(QString name)
{
    static const QStringList backupExtensions = u"bak orig old backup save sav tmp"_s.split(u' ');
    bool marker = name.endsWith(u'~');
    if (marker)
        name.chop(1);
    NameParts parts = splitFileName(name);
    if (backupExtensions.contains(parts.extension)) {
        parts = splitFileName(parts.stem);
        marker = true;
    }

    for (int pass = 0; pass < mostStrippingPasses; ++pass) {
        const qsizetype length = parts.stem.size();
        for (const QRegularExpression &pattern : versionSuffixPatterns())
            parts.stem = before(pattern, parts.stem).value_or(parts.stem);
        if (parts.stem.size() == length)
            break;
        marker = true;
    }
    return {withoutOuterSeparators(parts.stem).toLower(), parts.extension, marker};
}

QList<OlderVersionItem> olderVersions(const QList<VersionCandidate> &candidates)
{
    QList<Entry> entries;
    for (const VersionCandidate &candidate : candidates) {
        // Roots inside hidden folders belong to tools, which number their files for reasons of their own.
        if (candidate.rootPath.contains(u"/."))
            continue;
        const QString name = lastPathComponent(candidate.path);
        entries << Entry{candidate, name, versionKey(name)};
    }
    joinNumberedCopies(entries);

    QMap<QString, QList<Entry>> groups;
    for (const Entry &entry : entries)
        groups[entry.groupKey(entry.key.stem)] << entry;

    QList<OlderVersionItem> older;
    for (const QList<Entry> &group : groups) {
        if (!areCopies(group))
            continue;
        const Entry &kept = *std::ranges::min_element(group, isKeptBefore);
        for (const Entry &entry : group) {
            const VersionCandidate &file = entry.candidate;
            if (file.path != kept.candidate.path)
                older << OlderVersionItem{file.path,        entry.name,    file.relativePath,
                                          file.projectName, file.rootPath, file.bytes,
                                          file.modifiedAt,  kept.name,     kept.candidate.modifiedAt};
        }
    }
    std::ranges::stable_sort(older, std::greater(), &OlderVersionItem::bytes);
    return older;
}

} // namespace DiskReclaimScanner
