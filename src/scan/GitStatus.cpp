#include "scan/GitStatus.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "model/CacheNames.h"
#include "scan/Git.h"
#include "scan/GitFolders.h"

#include <QDir>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

/// An entry with its name as the file system knows it, which need not be text.
struct StatusRecord {
    DirtyEntry entry;
    QByteArray name;
};

std::optional<DirtyEntry::Kind> kindOf(char inIndex, char inFolder)
{
    using enum DirtyEntry::Kind;
    const auto either = [&](char letter) { return inIndex == letter || inFolder == letter; };
    const auto both = [&](char letter) { return inIndex == letter && inFolder == letter; };
    constexpr std::string_view letters = " MTADRCU";
    if (both('?'))
        return untracked;
    if (both(' ') || letters.find(inIndex) == letters.npos || letters.find(inFolder) == letters.npos)
        return std::nullopt;
    if (either('U') || both('A') || both('D'))
        return conflict;
    if (either('R') || either('C'))
        return renamed;
    if (either('D'))
        return deleted;
    return inFolder == ' ' ? staged : modified;
}

std::optional<QList<StatusRecord>> parseStatus(const QByteArray &output)
{
    const auto fields = terminatedFields(output, '\0');
    if (!fields)
        return std::nullopt;

    QList<StatusRecord> records;
    for (qsizetype index = 0; index < fields->size(); ++index) {
        const QByteArray &field = fields->at(index);
        const auto kind = field.size() > 3 && field[2] == ' ' ? kindOf(field[0], field[1]) : std::nullopt;
        // The field after a rename is the old name.
        if (!kind || (kind == DirtyEntry::Kind::renamed && fields->value(++index).isEmpty()))
            return std::nullopt;
        const QByteArray name = field.mid(3);
        const QString path = QString::fromUtf8(name);
        const bool isFurniture = kind == DirtyEntry::Kind::untracked && path.endsWith(u'/')
            && cacheDirNames().contains(lastPathComponent(path));
        records.append({{path, *kind, isFurniture}, name});
    }
    return records;
}

std::optional<QDateTime> lastChangeOf(const QString &folder, const QList<StatusRecord> &records)
{
    const QByteArray prefix = encodedPath(folder) + '/';
    std::optional<qint64> newest;
    for (const StatusRecord &record : records) {
        struct stat status;
        if (!record.entry.isFurniture && ::lstat((prefix + record.name).constData(), &status) == 0)
            newest = std::max(newest, std::optional<qint64>(status.st_mtime));
    }
    return newest ? std::optional(QDateTime::fromSecsSinceEpoch(*newest, Qt::UTC)) : std::nullopt;
}

/// Whether a line is Git's word on line endings, in its older or its newer form, which tells of nothing left unread.
/// The whole line must have the form: a path in another warning may hold the same words.
bool isLineEndingNotice(const QByteArray &line)
{
    static const QRegularExpression older(uR"(^warning: (CR)?LF will be replaced by (CR)?LF in .*\.$)"_s);
    static const QRegularExpression newer(
        uR"(^warning: in the working copy of '.*', (CR)?LF will be replaced by (CR)?LF the next time Git touches it$)"_s);
    const QString text = QString::fromUtf8(line);
    return older.match(text).hasMatch() || newer.match(text).hasMatch();
}

/// Git goes on past a folder or a file that it cannot read (no permission, a path longer than the system allows),
/// warns, and succeeds; what it printed is then not the whole status.
std::optional<QString> warningIn(const QByteArray &errors)
{
    for (const QByteArray &line : errors.split('\n')) {
        const bool warns = line.startsWith("warning: ") || line.startsWith("error: ") || line.startsWith("fatal: ");
        if (warns && !isLineEndingNotice(line))
            return u"Git could not read all of it: "_s + QString::fromUtf8(line.mid(line.indexOf(' ') + 1));
    }
    return std::nullopt;
}

/// A look at the file that spares most checkouts a run of Git. It errs only towards yes.
bool mayDefineFilters(const QString &configuration)
{
    const auto text = readFile(configuration);
    if (!text)
        return entryExists(configuration);
    const QByteArray lowered = text->toLower();
    return lowered.contains("filter") || lowered.contains("include");
}

/// The options that switch off the repository's own filter drivers, which Git would run on each file whose time
/// changed. Without its filter such a file reads as modified, which is the safe side.
Result<QStringList> optionsAgainstFilters(const Git &git, const GitFolders &folders)
{
    if (!mayDefineFilters(folders.common + u"/config"_s) && !mayDefineFilters(folders.own + u"/config.worktree"_s))
        return QStringList();
    const auto keys = git.ownConfigurationKeys(uR"(^filter\..*\.(clean|process)$)"_s);
    if (!keys)
        return Failure{keys.error()};

    QStringList options;
    for (const QString &key : *keys) {
        if (key.contains(u'='))
            return Failure{u"The repository has a filter that cannot be switched off"_s};
        const QString driver = key.left(key.lastIndexOf(u'.'));
        for (const QString &setting : {u".clean="_s, u".process="_s, u".required=false"_s})
            options << u"-c"_s << driver + setting;
    }
    return options;
}

/// Another such look: an index stores each entry's mode as it is, unless it is split.
bool mayHoldSubmodules(const GitFolders &folders)
{
    constexpr QByteArrayView submoduleMode("\0\0\xe0\0", 4);
    const auto index = readFile(folders.own + u"/index"_s);
    return !index || index->contains(submoduleMode)
        || !QDir(folders.own).entryList({u"sharedindex.*"_s}, QDir::Files).isEmpty();
}

Result<QStringList> submodulePaths(const Git &git, const GitFolders &folders)
{
    if (!mayHoldSubmodules(folders))
        return QStringList();
    const auto output = git.output({u"--work-tree=."_s, u"ls-files"_s, u"--stage"_s, u"-z"_s});
    if (!output)
        return Failure{output.error()};

    QStringList paths;
    for (const QByteArray &line : output->split('\0')) {
        if (!line.startsWith("160000 "))
            continue;
        if (!line.isValidUtf8())
            return Failure{unreadableGitOutput()};
        paths << QString::fromUtf8(line.mid(line.indexOf('\t') + 1));
    }
    return paths;
}

/// Left to itself, Git would look into submodules with their filters on and their ignore settings in force.
Result<GitStatus> withSubmodules(GitStatus status, const Git &git, const GitFolders &folders)
{
    const auto paths = submodulePaths(git, folders);
    if (!paths)
        return Failure{paths.error()};
    for (const QString &path : *paths) {
        const QString folder = git.folder + u'/' + path;
        // A link could lead back up, and has a status entry of its own.
        const bool isInPlace = isAtOrUnder(folder, git.folder) && folder == normalizedPath(folder);
        if (!isInPlace || findBy(status.entries, &DirtyEntry::path, path)
            || QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            continue;
        if (!entryExists(folder + u"/.git"_s)) {
            // Git never mentions files that lie in a submodule which is not checked out.
            status.entries.append({path + u'/', DirtyEntry::Kind::untracked});
            continue;
        }
        const auto inner = gitStatus(git, folder);
        if (!inner)
            return inner;
        if (!std::ranges::all_of(inner->entries, &DirtyEntry::isFurniture))
            status.entries.append({path, DirtyEntry::Kind::modified});
        status.lastChange = std::max(status.lastChange, inner->lastChange);
    }
    return status;
}

} // namespace

std::optional<QList<DirtyEntry>> classifyPorcelain(const QByteArray &output)
{
    const auto records = parseStatus(output);
    return records ? std::optional(mapped(*records, &StatusRecord::entry)) : std::nullopt;
}

Result<GitStatus> gitStatus(const Programs &programs, const QString &folder, std::chrono::milliseconds timeout,
                            Submodules submodules)
{
    return gitStatus(Git{programs, folder, timeout}, folder, submodules);
}

Result<GitStatus> gitStatus(const Git &repository, const QString &folder, Submodules submodules)
{
    const Git git{repository.programs, normalizedPath(folder), repository.timeout, repository.timedOutRuns};
    const auto folders = gitFoldersOf(git.folder);
    if (!folders)
        return Failure{u"The folder is not a Git checkout"_s};
    const auto options = optionsAgainstFilters(git, *folders);
    if (!options)
        return Failure{options.error()};

    const auto result = git.run(*options
                                + QStringList{u"--work-tree=."_s, u"status"_s, u"--porcelain"_s, u"-z"_s,
                                              u"--untracked-files=normal"_s, u"--ignore-submodules=dirty"_s});
    if (!result || result->exitCode != 0)
        return Failure{Git::failureOf(result)};
    if (const auto warning = warningIn(result->standardError))
        return Failure{*warning};
    const auto records = parseStatus(result->standardOutput);
    if (!records)
        return Failure{unreadableGitOutput()};
    GitStatus status{mapped(*records, &StatusRecord::entry), lastChangeOf(git.folder, *records)};
    if (submodules == Submodules::leftOut)
        return status;
    return withSubmodules(std::move(status), git, *folders);
}
