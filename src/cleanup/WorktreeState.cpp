#include "cleanup/WorktreeState.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "scan/Git.h"

#include <QCryptographicHash>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto checkTimeout = 20s;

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

/// One entry of `git ls-files -v --stage -z`: "TAG MODE OBJECT STAGE\tPATH".
struct IndexEntry {
    char tag = 0;
    QByteArray mode;
    QByteArray object;
    QByteArray path;
};

std::optional<IndexEntry> parsedEntry(const QByteArray &field)
{
    const qsizetype tab = field.indexOf('\t');
    if (field.size() < 2 || field[1] != ' ' || tab < 0)
        return std::nullopt;
    const QByteArrayList words = field.mid(2, tab - 2).split(' ');
    if (words.size() != 3 || !isObjectName(words[1]) || tab + 1 == field.size())
        return std::nullopt;
    return IndexEntry{field[0], words[0], words[1], field.mid(tab + 1)};
}

/// 'S' marks skip-worktree, a lower-case tag assume-unchanged.
bool isOverlooked(char tag)
{
    return tag == 'S' || (tag >= 'a' && tag <= 'z');
}

/// The object name that Git would give these contents as a blob, in the repository's hash.
QByteArray blobName(const QByteArray &contents, qsizetype nameLength)
{
    QCryptographicHash hash(nameLength == 64 ? QCryptographicHash::Sha256 : QCryptographicHash::Sha1);
    hash.addData("blob " + QByteArray::number(contents.size()) + '\0');
    hash.addData(contents);
    return hash.result().toHex();
}

enum class Reading { same, changed, absent, unknown };

/// Compares what Git would store for the entry as it is on disk, a file's contents or a link's text, with the index.
/// An entry of another type than the index holds is changed too.
Reading compared(const QByteArray &path, const IndexEntry &entry)
{
    struct stat status;
    if (::lstat(path.constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Reading::absent : Reading::unknown;
    const bool isLinkEntry = entry.mode == "120000";
    if (entry.mode == "160000")
        return Reading::same;
    if (isLinkEntry ? !S_ISLNK(status.st_mode) : !S_ISREG(status.st_mode))
        return Reading::changed;

    QByteArray contents;
    if (isLinkEntry) {
        contents.resize(qsizetype(status.st_size) + 1);
        const ssize_t length = ::readlink(path.constData(), contents.data(), size_t(contents.size()));
        if (length < 0 || length >= contents.size())
            return Reading::unknown;
        contents.truncate(length);
    } else {
        const auto read = readFile(decodedPath(path));
        if (!read)
            return Reading::unknown;
        contents = *read;
    }
    return blobName(contents, entry.object.size()) == entry.object ? Reading::same : Reading::changed;
}

} // namespace

std::optional<QString> unfinishedOperation(const QString &gitFolder)
{
    for (const Operation &operation : operations) {
        if (entryExists(gitFolder + u'/' + operation.entry.toString()))
            return u"%1 is half done in it, so it was left alone."_s.arg(operation.name);
    }
    return std::nullopt;
}

std::optional<QString> overlookedChange(const Programs &programs, const QString &folder)
{
    const QString unknown = u"Git could not read its index, so it was left alone."_s;
    const auto output =
        Git{programs, folder, checkTimeout}.output({u"--work-tree=."_s, u"ls-files"_s, u"-v"_s, u"--stage"_s, u"-z"_s});
    const auto fields = output ? terminatedFields(*output, '\0') : std::nullopt;
    if (!fields)
        return unknown;
    const QByteArray top = encodedPath(folder) + '/';
    for (const QByteArray &field : *fields) {
        const auto entry = parsedEntry(field);
        if (!entry)
            return unknown;
        if (!isOverlooked(entry->tag))
            continue;
        switch (compared(top + entry->path, *entry)) {
        case Reading::same:
        case Reading::absent:
            continue;
        case Reading::changed:
            return u"Its file %1 holds a change that Git was told to overlook, so it was left alone."_s.arg(
                readablePath(decodedPath(entry->path)));
        case Reading::unknown:
            return u"Its file %1, which Git was told to overlook, could not be read, so it was left alone."_s.arg(
                readablePath(decodedPath(entry->path)));
        }
    }
    return std::nullopt;
}
