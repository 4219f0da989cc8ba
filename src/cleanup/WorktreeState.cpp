#include "cleanup/WorktreeState.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "scan/Git.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto checkTimeout = 20s;
/// The index of a checkout of millions of files.
constexpr qint64 largestIndex = qint64(1) << 30;

/// What Git leaves in a worktree's own folder while an operation waits for the user, in the order Git's own status
/// looks. The first entry found names it.
struct Operation {
    QStringView entry;
    QStringView name;
};
constexpr Operation operations[]{
    {u"rebase-merge", u"A rebase"},
    {u"rebase-apply/applying", u"A patch series (git am)"},
    {u"rebase-apply", u"A rebase"},
    {u"MERGE_HEAD", u"A merge"},
    {u"CHERRY_PICK_HEAD", u"A cherry-pick"},
    {u"REVERT_HEAD", u"A revert"},
    {u"sequencer", u"A cherry-pick or revert of several commits"},
    {u"BISECT_START", u"A bisect"},
    {u"BISECT_LOG", u"A bisect"},
    // Its conflicts and the commit made so far lie nowhere else.
    {u"NOTES_MERGE_WORKTREE", u"A notes merge"},
    {u"NOTES_MERGE_PARTIAL", u"A notes merge"},
    {u"NOTES_MERGE_REF", u"A notes merge"},
};

std::optional<QStringView> operationUnderWay(const QString &gitFolder)
{
    for (const Operation &operation : operations) {
        if (entryExists(gitFolder + u'/' + operation.entry.toString()))
            return operation.name;
    }
    return std::nullopt;
}

/// An entry of the index that Git was told to overlook, or a submodule.
struct IndexEntry {
    /// 'S' marks skip-worktree, a lower-case tag assume-unchanged, as `git ls-files -v` writes them.
    char tag = 0;
    QByteArray mode;
    QByteArray object;
    QByteArray path;
};

/// 'S' marks skip-worktree, a lower-case tag assume-unchanged.
bool isOverlooked(char tag)
{
    return tag == 'S' || (tag >= 'a' && tag <= 'z');
}

bool isSubmodule(const IndexEntry &entry)
{
    return entry.mode == "160000";
}

quint32 bigEndian(QByteArrayView bytes, qsizetype at, qsizetype length)
{
    quint32 value = 0;
    for (qsizetype index = at; index < at + length; ++index)
        value = value << 8 | quint8(bytes[index]);
    return value;
}

/// Where the last bytes of an entry's name lie in the index, up to the NUL that ends it.
struct EntryName {
    qsizetype begin = 0;
    qsizetype end = 0;
};

/// Version 4 writes how many bytes of the name before to take away, then what follows, up to a NUL.
std::optional<EntryName> continuedName(QByteArrayView index, qsizetype at, qsizetype end, QByteArray &path)
{
    quint64 cut = 0;
    for (qsizetype first = at;; ++at) {
        if (at >= end || cut > quint64(path.size()))
            return std::nullopt;
        const auto byte = quint8(index[at]);
        cut = (at == first ? 0 : (cut + 1) << 7) | (byte & 0x7f);
        if (!(byte & 0x80))
            break;
    }
    if (cut > quint64(path.size()))
        return std::nullopt;
    path.truncate(path.size() - qsizetype(cut));
    return EntryName{at + 1, index.indexOf('\0', at + 1)};
}

/// Reads the index file as Git writes it, versions 2 to 4, and keeps only the entries that Git was told to overlook
/// and the submodules, so that an index of any size is read whole. Nothing when it is no such file, or when it is
/// split and part of it lies in another file.
std::optional<QList<IndexEntry>> markedEntries(QByteArrayView index, qsizetype hashBytes)
{
    constexpr quint32 assumeValid = 0x8000;
    constexpr quint32 extended = 0x4000;
    constexpr quint32 skipWorktree = 0x4000;
    constexpr qsizetype statBytes = 40;
    const qsizetype end = index.size() - hashBytes;
    if (end < 12 || !index.startsWith("DIRC"))
        return std::nullopt;
    const quint32 version = bigEndian(index, 4, 4);
    if (version < 2 || version > 4)
        return std::nullopt;
    // A checksum of zeros means that Git was told to write none.
    const QByteArrayView checksum = index.sliced(end);
    const auto algorithm = hashBytes == 32 ? QCryptographicHash::Sha256 : QCryptographicHash::Sha1;
    if (std::ranges::any_of(checksum, [](char byte) { return byte != 0; })
        && QCryptographicHash::hash(index.first(end), algorithm) != checksum)
        return std::nullopt;

    QList<IndexEntry> entries;
    QByteArray path;
    qsizetype at = 12;
    for (quint32 count = bigEndian(index, 8, 4); count > 0; --count) {
        const qsizetype flagsAt = at + statBytes + hashBytes;
        if (flagsAt + 4 > end)
            return std::nullopt;
        const quint32 flags = bigEndian(index, flagsAt, 2);
        const bool isExtended = (flags & extended) != 0;
        if (isExtended && version < 3)
            return std::nullopt;
        const quint32 moreFlags = isExtended ? bigEndian(index, flagsAt + 2, 2) : 0;
        const qsizetype nameAt = flagsAt + (isExtended ? 4 : 2);
        if (version < 4)
            path.clear();
        const auto name = version < 4 ? std::optional(EntryName{nameAt, index.indexOf('\0', nameAt)})
                                      : continuedName(index, nameAt, end, path);
        if (!name || name->end < 0 || name->end >= end)
            return std::nullopt;
        path += index.sliced(name->begin, name->end - name->begin);

        const char tag = moreFlags & skipWorktree ? 'S' : flags & assumeValid ? 'h' : 'H';
        IndexEntry entry{tag, QByteArray::number(bigEndian(index, at + 24, 4), 8),
                         index.sliced(at + statBytes, hashBytes).toByteArray().toHex(), path};
        if (isOverlooked(tag) || isSubmodule(entry))
            entries << entry;
        // Up to version 3, NULs fill each entry to a multiple of eight bytes, one at least.
        at = version < 4 ? at + ((name->end - at + 8) & ~qsizetype(7)) : name->end + 1;
    }

    // What follows the entries are extensions, and one of them says that the rest of the entries lie elsewhere.
    while (at < end) {
        if (at + 8 > end || index.sliced(at, 4) == "link")
            return std::nullopt;
        at += 8 + qsizetype(bigEndian(index, at + 4, 4));
    }
    return at == end ? std::optional(entries) : std::nullopt;
}

/// One entry of `git ls-files -v --stage -z`: "TAG MODE OBJECT STAGE\tPATH".
std::optional<IndexEntry> listedEntry(const QByteArray &field)
{
    const qsizetype tab = field.indexOf('\t');
    if (field.size() < 2 || field[1] != ' ' || tab < 0)
        return std::nullopt;
    const QByteArrayList words = field.mid(2, tab - 2).split(' ');
    if (words.size() != 3 || !isObjectName(words[1]) || tab + 1 == field.size())
        return std::nullopt;
    return IndexEntry{field[0], words[0], words[1], field.mid(tab + 1)};
}

/// What Git lists of an index that is split, whose entries lie in two files. The whole listing must fit the output
/// that a run may have.
std::optional<QList<IndexEntry>> listedEntries(const Git &git)
{
    const auto output = git.output({u"--work-tree=."_s, u"ls-files"_s, u"-v"_s, u"--stage"_s, u"-z"_s});
    const auto fields = output ? terminatedFields(*output, '\0') : std::nullopt;
    if (!fields)
        return std::nullopt;
    QList<IndexEntry> entries;
    for (const QByteArray &field : *fields) {
        const auto entry = listedEntry(field);
        if (!entry)
            return std::nullopt;
        if (isOverlooked(entry->tag) || isSubmodule(*entry))
            entries << *entry;
    }
    return entries;
}

/// The entries of the checkout's index that Git was told to overlook, and its submodules.
std::optional<QList<IndexEntry>> overlookedEntries(const Git &git)
{
    const auto output = git.output({u"rev-parse"_s, u"--show-object-format"_s, u"--git-path"_s, u"index"_s});
    const auto lines = output ? terminatedFields(*output, '\n') : std::nullopt;
    if (!lines || lines->size() != 2 || (lines->at(0) != "sha1" && lines->at(0) != "sha256"))
        return std::nullopt;
    const QString path = decodedPath(lines->at(1));
    const auto index = readFile(path.startsWith(u'/') ? path : git.folder + u'/' + path, largestIndex);
    if (!index)
        return std::nullopt;
    if (auto entries = markedEntries(*index, lines->at(0) == "sha1" ? 20 : 32))
        return entries;
    return listedEntries(git);
}

/// The object name that Git would give these contents as a blob, in the repository's hash.
QByteArray blobName(const QByteArray &contents, qsizetype nameLength)
{
    QCryptographicHash hash(nameLength == 64 ? QCryptographicHash::Sha256 : QCryptographicHash::Sha1);
    hash.addData("blob " + QByteArray::number(contents.size()) + '\0');
    hash.addData(contents);
    return hash.result().toHex();
}

enum class Reading { same, changed, absent, unknown, filtered };

/// What Git says of many files at once, asked in runs that each name a bounded number of them.
template<typename Answer>
bool askInParts(const QStringList &paths, const Answer &answer)
{
    constexpr qsizetype mostBytes = 64 * 1024;
    for (qsizetype first = 0; first < paths.size();) {
        qsizetype bytes = 0;
        qsizetype last = first;
        while (last < paths.size() && (last == first || bytes + paths[last].size() < mostBytes))
            bytes += paths[last++].size();
        if (!answer(paths.mid(first, last - first)))
            return false;
        first = last;
    }
    return true;
}

/// Compares the overlooked entries of a checkout with what is on disk, the way Git does: their types, modes and links
/// by looking, and the contents of files through Git, which hashes them as it would store them.
class Comparison
{
public:
    Comparison(const Git &git, const QList<IndexEntry> &entries) : m_git(git), m_entries(entries) {}

    /// How each entry reads, in order.
    QList<Reading> readings()
    {
        QList<Reading> readings;
        QStringList toHash;
        const QByteArray top = encodedPath(m_git.folder) + '/';
        for (const IndexEntry &entry : m_entries) {
            readings << looked(top + entry.path, entry);
            if (readings.last() == Reading::same && isFile(entry))
                toHash << decodedPath(entry.path);
        }
        // What a filter of the repository's makes of a file is known only by running it, and no check does.
        QSet<QString> withFilter;
        QHash<QString, QByteArray> objects;
        const bool isAsked = askInParts(toHash, [&](const QStringList &paths) { return askFilters(paths, withFilter); })
            && askInParts(toHash, [&](const QStringList &paths) { return askObjects(paths, withFilter, objects); });
        for (qsizetype index = 0; index < m_entries.size(); ++index) {
            const IndexEntry &entry = m_entries[index];
            if (readings[index] != Reading::same || !isFile(entry))
                continue;
            const QString path = decodedPath(entry.path);
            if (!isAsked)
                readings[index] = Reading::unknown;
            else if (withFilter.contains(path))
                readings[index] = Reading::filtered;
            else if (objects.value(path) != entry.object)
                readings[index] = Reading::changed;
        }
        return readings;
    }

private:
    static bool isFile(const IndexEntry &entry) { return entry.mode == "100644" || entry.mode == "100755"; }

    /// What the entry's type, its mode and, for a link, its text tell. A file that Git would convert is `same` until
    /// Git has hashed it.
    Reading looked(const QByteArray &path, const IndexEntry &entry)
    {
        if (!isOverlooked(entry.tag) || isSubmodule(entry))
            return Reading::same;
        struct stat status;
        if (::lstat(path.constData(), &status) != 0)
            return errno == ENOENT || errno == ENOTDIR ? Reading::absent : Reading::unknown;
        if (entry.mode == "120000") {
            if (!S_ISLNK(status.st_mode))
                return Reading::changed;
            QByteArray target(qsizetype(status.st_size) + 1, Qt::Uninitialized);
            const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
            if (length < 0 || length >= target.size())
                return Reading::unknown;
            target.truncate(length);
            return blobName(target, entry.object.size()) == entry.object ? Reading::same : Reading::changed;
        }
        // A folder of a sparse index stands for files that are all left out, and one that is there may hold any.
        if (!isFile(entry) || !isExactPath(decodedPath(entry.path)))
            return Reading::unknown;
        if (!S_ISREG(status.st_mode))
            return Reading::changed;
        const bool isExecutable = (status.st_mode & S_IXUSR) != 0;
        if (isExecutable != (entry.mode == "100755")) {
            const auto tracksModes = tracksExecutableBits();
            if (!tracksModes)
                return Reading::unknown;
            if (*tracksModes)
                return Reading::changed;
        }
        return Reading::same;
    }

    /// Whether Git counts a change of a file's executable bit, as it does unless `core.fileMode` is false.
    std::optional<bool> tracksExecutableBits()
    {
        if (!m_tracksModes) {
            constexpr int unset = 1;
            const auto result = m_git.run({u"config"_s, u"--type=bool"_s, u"--get"_s, u"core.fileMode"_s});
            if (result && result->exitCode == unset && result->standardOutput.isEmpty())
                m_tracksModes = true;
            else if (result && result->exitCode == 0)
                m_tracksModes = result->standardOutput.trimmed() != "false";
        }
        return m_tracksModes;
    }

    /// Adds the paths that name a filter to `withFilter`. Git prints, after each path, the attribute and its value.
    bool askFilters(const QStringList &paths, QSet<QString> &withFilter) const
    {
        const auto output = m_git.output(QStringList{u"check-attr"_s, u"-z"_s, u"filter"_s, u"--"_s} + paths);
        const auto fields = output ? terminatedFields(*output, '\0') : std::nullopt;
        if (!fields || fields->size() != 3 * paths.size())
            return false;
        for (qsizetype index = 0; index < fields->size(); index += 3) {
            if (const QByteArray &value = fields->at(index + 2); value != "unspecified" && value != "unset")
                withFilter << QString::fromUtf8(fields->at(index));
        }
        return true;
    }

    /// Git's object names for the contents of the files that no filter converts, as it would store them: with the
    /// line endings and the encoding that the repository's attributes and settings ask for.
    bool askObjects(const QStringList &paths, const QSet<QString> &withFilter,
                    QHash<QString, QByteArray> &objects) const
    {
        const QStringList hashed = filtered(paths, [&](const QString &path) { return !withFilter.contains(path); });
        if (hashed.isEmpty())
            return true;
        // Git refuses to hash a file whose line endings it would not give back as they are, when so configured.
        const auto output =
            m_git.output(QStringList{u"-c"_s, u"core.safecrlf=false"_s, u"hash-object"_s, u"--"_s} + hashed);
        const auto names = output ? terminatedFields(*output, '\n') : std::nullopt;
        if (!names || names->size() != hashed.size())
            return false;
        for (qsizetype index = 0; index < hashed.size(); ++index)
            objects.insert(hashed[index], names->at(index));
        return true;
    }

    const Git &m_git;
    const QList<IndexEntry> &m_entries;
    std::optional<bool> m_tracksModes;
};

/// As `overlookedChange`, for the checkout at `folder`, which lies at `prefix` in the worktree, and its submodules.
std::optional<QString> overlookedChangeIn(const Programs &programs, const QString &folder, const QString &prefix)
{
    const Git git{programs, folder, checkTimeout};
    const auto entries = overlookedEntries(git);
    if (!entries)
        return prefix.isEmpty() ? u"Git could not read its index, so it was left alone."_s
                                : u"Git could not read the index of its submodule %1, so it was left alone."_s.arg(
                                      readablePath(prefix.chopped(1)));
    const QList<Reading> readings = Comparison(git, *entries).readings();
    for (qsizetype index = 0; index < entries->size(); ++index) {
        const auto path = [&] { return readablePath(prefix + decodedPath(entries->at(index).path)); };
        switch (readings[index]) {
        case Reading::same:
        case Reading::absent:
            continue;
        case Reading::changed:
            return u"Its file %1 holds a change that Git was told to overlook, so it was left alone."_s.arg(path());
        case Reading::unknown:
            return u"Its file %1, which Git was told to overlook, could not be read, so it was left alone."_s.arg(
                path());
        case Reading::filtered:
            return u"Its file %1, which Git was told to overlook, passes through a filter of the repository's, "
                   "which Velk Zeduv does not run, so it could not be compared and was left alone."_s.arg(path());
        }
    }
    // A submodule that was checked out has an index of its own, with its own overlooked files.
    for (const IndexEntry &entry : *entries) {
        const QString path = isSubmodule(entry) ? decodedPath(entry.path) : QString();
        if (path.isEmpty() || !entryExists(folder + u'/' + path + u"/.git"_s))
            continue;
        if (auto blocker = overlookedChangeIn(programs, folder + u'/' + path, prefix + path + u'/'))
            return blocker;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> unfinishedOperation(const QString &gitFolder)
{
    if (const auto name = operationUnderWay(gitFolder))
        return u"%1 is half done in it, so it was left alone."_s.arg(*name);
    return std::nullopt;
}

std::optional<QString> unfinishedOperationInSubmodule(const QString &gitFolder, const QString &submodule)
{
    if (const auto name = operationUnderWay(gitFolder))
        return u"%1 is half done in its submodule %2, so it was left alone."_s.arg(*name, submodule);
    return std::nullopt;
}

std::optional<QString> overlookedChange(const Programs &programs, const QString &folder)
{
    return overlookedChangeIn(programs, folder, {});
}
