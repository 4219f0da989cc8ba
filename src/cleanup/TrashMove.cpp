#include "cleanup/TrashMove.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "cleanup/WorktreeRecord.h"
#include "platform/Trash.h"
#include "scan/GitFolders.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace {

const QString recordPrefix = u"trash-move-"_s;

struct Record {
    QString path;
    /// The notes that named the path before the move, which are not ours.
    QStringList earlierNotes;
    /// Where Git's record of the worktree lies, when a worktree moves.
    std::optional<QString> worktreeRecord;
    std::optional<QByteArray> line;
    QDateTime since;

    static std::optional<Record> decode(const QByteArray &bytes)
    {
        return decodeJson(bytes, [](JsonReader &reader) {
            const auto line = reader.optional<QString>(u"line");
            return Record{
                .path = reader.required<QString>(u"path"),
                .earlierNotes = reader.required<QStringList>(u"earlierNotes"),
                .worktreeRecord = reader.optional<QString>(u"worktreeRecord"),
                .line = line ? std::optional(line->toUtf8()) : std::nullopt,
                .since = reader.required<QDateTime>(u"since"),
            };
        });
    }

    QByteArray encode() const
    {
        QJsonObject object{{u"path"_s, path},
                           {u"earlierNotes"_s, QJsonArray::fromStringList(earlierNotes)},
                           {u"since"_s, isoText(since)}};
        if (worktreeRecord)
            object[u"worktreeRecord"] = *worktreeRecord;
        if (line)
            object[u"line"] = QString::fromUtf8(*line);
        return compactJson(object);
    }
};

/// A worktree's folder that lies in the Trash while Git still has its record was cut short before, or during, the look
/// at it that comes after the move. That look compares the folder with what the checks before the move saw, and those
/// went with the process that was cut short: a mount, a server or a file made meanwhile cannot be told from what was
/// reviewed. So it goes back where it was, which loses nothing: its record still describes it, and the next clean
/// checks it from the start. Gives the sentence for the user.
QString putBackUnchecked(Trash &trash, const Record &record, const Trash::Note &note)
{
    const QString cutShort =
        u"The move of %1 to the Trash was cut short before it was checked again"_s.arg(record.path);
    if (const Result<> back = trash.putBack({record.path, note.item, note.path}); !back) {
        const QString sentence = cutShort
            + u", and it could not be put back where it was (%1), so it is in the Trash at %2. Git's record of it was "
              "kept."_s.arg(back.error(), note.item);
        Log::warn(sentence);
        return sentence;
    }
    const QString sentence = cutShort + u", so it was put back where it was, and Git's record of it was kept."_s;
    Log::info(sentence);
    return sentence;
}

/// Finishes one record; false when it must stay for the next start. What the user must read goes to `told`.
bool finishRecord(const QString &folder, Trash &trash, const QString &file, QStringList &told)
{
    const auto record = Record::decode(readFile(file).value_or(""));
    if (!record) {
        Log::warn(u"%1 could not be read, so the move it stands for was not finished"_s.arg(file));
        return false;
    }
    // The folder may be on a volume that is not mounted now, and its Trash with it: the next start looks again.
    if (!folderExists(parentPath(record->path))) {
        Log::info(
            u"the move of %1 to the Trash was cut short and is finished once its folder is back"_s.arg(record->path));
        return false;
    }
    std::optional<Trash::Note> moved;
    for (const Trash::Note &note : trash.notesNaming(record->path)) {
        if (record->earlierNotes.contains(note.path))
            continue;
        if (entryExists(note.item)) {
            moved = note;
            continue;
        }
        if (const Result<> removed = trash.removeOrphanNote(note); removed)
            Log::info(
                u"removed %1, which a move to the Trash that was cut short left without its item"_s.arg(note.path));
        else
            Log::warn(
                u"%1 stands for nothing in the Trash and could not be removed: %2"_s.arg(note.path, removed.error()));
    }

    // Until Git has dropped the record, the move has not passed its second look.
    if (moved && record->worktreeRecord && WorktreeRecord::at(*record->worktreeRecord, record->path)) {
        told << putBackUnchecked(trash, *record, *moved);
        return true;
    }

    const auto line = record->line ? RemovalLog::Line::decode(*record->line) : std::nullopt;
    if (!moved) {
        if (entryExists(record->path))
            Log::info(u"the move of %1 to the Trash was cut short before anything moved, so it is where it was"_s.arg(
                record->path));
        else if (line)
            Log::warn(u"%1 is gone and was not found in the Trash, so the removal log has no line for it"_s.arg(
                record->path));
        return true;
    }
    if (!line)
        return true;
    if (RemovalLog::holds(folder, *line, record->since))
        return true;
    Log::info(u"a move to the Trash that was cut short left no line in the removal log; writing it now"_s);
    return bool(RemovalLog::write(folder, *line));
}

} // namespace

TrashMove TrashMove::begin(const QString &folder, const Trash &trash, const QString &path,
                           std::optional<QString> worktreeRecord, std::optional<RemovalLog::Line> line)
{
    const QString file = folder + u'/' + recordPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".json"_s;
    const Record record{
        .path = path,
        .earlierNotes = mapped(trash.notesNaming(path), &Trash::Note::path),
        .worktreeRecord = std::move(worktreeRecord),
        .line = line ? std::optional(line->encode(QDateTime::currentDateTimeUtc()).chopped(1)) : std::nullopt,
        .since = QDateTime::currentDateTimeUtc(),
    };
    if (const Result<> written = writeFileAtomically(file, record.encode()); !written) {
        Log::error(u"the move of %1 to the Trash goes ahead without its record: %2"_s.arg(path, written.error()));
        return TrashMove({}, folder, std::move(line));
    }
    return TrashMove(file, folder, std::move(line));
}

TrashMove::Outcome TrashMove::carryOut(const QString &folder, const Trash &trash, const QString &path,
                                       const MassActionKind &kind, const std::optional<RemovalLog::Line> &line,
                                       const std::function<MassActionStatus()> &step)
{
    // The folder's ".git" leads to the record, and the executor checks that it is the one that names the path.
    const auto gitFolders =
        isAnyOf<MassAction::RemoveWorktree, MassAction::TrashWorktree>(kind) ? gitFoldersOf(path) : std::nullopt;
    const TrashMove move = begin(folder, trash, path, gitFolders ? std::optional(gitFolders->own) : std::nullopt, line);
    // Asked before the move, while the item is there to be looked up.
    const QString volumeTrash = trash.volumeTrashFor(path).value_or(QString());
    MassActionStatus status = step();
    if (!status.isSuccess()) {
        move.drop();
        return {status};
    }
    if (const Result<> written = move.finish(); !written)
        status =
            MassActionStatus::failure(RemovalLog::unrecordedText(kind, written.error()), MassActionStatus::Done::all);
    status.volumeTrash = volumeTrash;
    return {status, true};
}

Result<> TrashMove::finish() const
{
    if (m_line) {
        if (Result<> written = RemovalLog::write(m_folder, *m_line); !written)
            return written;
    }
    drop();
    return {};
}

void TrashMove::drop() const
{
    if (!m_file.isEmpty())
        QFile::remove(m_file);
}

QStringList TrashMove::finishInterrupted(const QString &folder, Trash &trash)
{
    QStringList told;
    const QStringList names = QDir(folder).entryList({recordPrefix + u"*.json"_s}, QDir::Files);
    for (const QString &name : names) {
        const QString file = folder + u'/' + name;
        if (finishRecord(folder, trash, file, told))
            QFile::remove(file);
    }
    return told;
}

QString otherTrashesSentence(const QStringList &volumeTrashes)
{
    if (volumeTrashes.isEmpty())
        return {};
    return (volumeTrashes.size() == 1 ? u"Some of it is in the Trash of its own drive, %1."_s
                                      : u"Some of it is in the Trashes of their own drives, %1."_s)
        .arg(volumeTrashes.join(u", "));
}
