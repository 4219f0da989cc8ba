#include "cleanup/TrashMove.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace {

const QString recordPrefix = u"trash-move-"_s;

struct Record {
    QString path;
    /// The notes that named the path before the move, which are not ours.
    QStringList earlierNotes;
    std::optional<QByteArray> line;
    QDateTime since;

    static std::optional<Record> decode(const QByteArray &bytes)
    {
        return decodeJson(bytes, [](JsonReader &reader) {
            const auto line = reader.optional<QString>(u"line");
            return Record{
                .path = reader.required<QString>(u"path"),
                .earlierNotes = reader.required<QStringList>(u"earlierNotes"),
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
        if (line)
            object[u"line"] = QString::fromUtf8(*line);
        return compactJson(object);
    }
};

/// Finishes one record; false when it must stay for the next start.
bool finishRecord(const QString &folder, const Trash &trash, const QString &file)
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
    bool isInTrash = false;
    for (const Trash::Note &note : trash.notesNaming(record->path)) {
        if (record->earlierNotes.contains(note.path))
            continue;
        if (entryExists(note.item)) {
            isInTrash = true;
            continue;
        }
        if (const Result<> removed = trash.removeOrphanNote(note); removed)
            Log::info(
                u"removed %1, which a move to the Trash that was cut short left without its item"_s.arg(note.path));
        else
            Log::warn(
                u"%1 stands for nothing in the Trash and could not be removed: %2"_s.arg(note.path, removed.error()));
    }

    const auto line = record->line ? RemovalLog::Line::decode(*record->line) : std::nullopt;
    if (!line)
        return true;
    if (!isInTrash) {
        if (!entryExists(record->path))
            Log::warn(u"%1 is gone and was not found in the Trash, so the removal log has no line for it"_s.arg(
                record->path));
        return true;
    }
    if (RemovalLog::holds(folder, *line, record->since))
        return true;
    Log::info(u"a move to the Trash that was cut short left no line in the removal log; writing it now"_s);
    return bool(RemovalLog::write(folder, *line));
}

} // namespace

TrashMove TrashMove::begin(const QString &folder, const Trash &trash, const QString &path,
                           std::optional<RemovalLog::Line> line)
{
    const QString file = folder + u'/' + recordPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".json"_s;
    const Record record{
        .path = path,
        .earlierNotes = mapped(trash.notesNaming(path), &Trash::Note::path),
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
    const TrashMove move = begin(folder, trash, path, line);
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

void TrashMove::finishInterrupted(const QString &folder, const Trash &trash)
{
    const QStringList names = QDir(folder).entryList({recordPrefix + u"*.json"_s}, QDir::Files);
    for (const QString &name : names) {
        const QString file = folder + u'/' + name;
        if (finishRecord(folder, trash, file))
            QFile::remove(file);
    }
}

QString otherTrashesSentence(const QStringList &volumeTrashes)
{
    if (volumeTrashes.isEmpty())
        return {};
    return (volumeTrashes.size() == 1 ? u"Some of it is in the Trash of its own drive, %1."_s
                                      : u"Some of it is in the Trashes of their own drives, %1."_s)
        .arg(volumeTrashes.join(u", "));
}
