#include "cleanup/RemovalLog.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Literals.h"
#include "base/Log.h"
#include "base/Overloaded.h"
#include "model/Formatters.h"

#include <QFile>

#include <algorithm>

namespace {

/// How much of the log's end is read to find a line written by a move that was cut short.
constexpr qint64 recentBytes = 1 << 20;

/// Empty for a step that removes nothing.
QString actionText(const MassActionKind &kind)
{
    return std::visit(Overloaded{
                          [](const MassAction::RemoveWorktree &) { return u"worktree removed"_s; },
                          [](const MassAction::TrashWorktree &) { return u"worktree moved to Trash"_s; },
                          [](const MassAction::ArchiveProject &) { return u"project archived"_s; },
                          [](const MassAction::TrashDiskItem &) { return u"moved to Trash"_s; },
                          [](const MassAction::EndLeftover &) { return u"leftover ended"_s; },
                          [](const auto &) { return QString(); },
                      },
                      kind);
}

/// One line of JSON with the keys in the given order, which a QJsonObject would not keep, and with slashes escaped.
QByteArray jsonLine(const QList<std::pair<QString, QJsonValue>> &members)
{
    QByteArrayList encoded;
    for (const auto &[key, value] : members)
        encoded << compactJson({{key, value}}).sliced(1).chopped(1);
    return '{' + encoded.join(',').replace('/', "\\/") + "}\n";
}

std::optional<QDateTime> timeOf(const QByteArray &text)
{
    const auto object = parseJsonObject(text);
    return object ? timeFromIsoText((*object)[u"at"].toString()) : std::nullopt;
}

} // namespace

std::optional<RemovalLog::Line> RemovalLog::Line::of(const MassActionKind &kind, const QString &title, quint64 bytes,
                                                     const QString &via)
{
    const QString action = actionText(kind);
    if (action.isEmpty())
        return std::nullopt;
    return Line{action, phaseKey(kind), title, bytes, via};
}

std::optional<RemovalLog::Line> RemovalLog::Line::decode(const QByteArray &text)
{
    return decodeJson(text, [](JsonReader &reader) {
        return Line{
            .action = reader.required<QString>(u"action"),
            .path = reader.required<QString>(u"path"),
            .title = reader.required<QString>(u"title"),
            .bytes = reader.required<quint64>(u"bytes"),
            .via = reader.required<QString>(u"via"),
        };
    });
}

QByteArray RemovalLog::Line::encode(const QDateTime &at) const
{
    return jsonLine({
        {u"at"_s, isoText(at)},
        {u"action"_s, action},
        {u"path"_s, path},
        {u"title"_s, title},
        {u"bytes"_s, jsonBytes(bytes)},
        {u"via"_s, via},
    });
}

Result<> RemovalLog::write(const QString &folder, const Line &line)
{
    Log::info(u"%1: %2 (%3, %4)"_s.arg(line.action, line.path, formattedMemory(line.bytes), line.via));
    Result<> written = appendToFile(folder + u'/' + fileName.toString(), line.encode(QDateTime::currentDateTimeUtc()));
    if (!written)
        Log::error(u"the removal log has no line for %1: %2"_s.arg(line.path, written.error()));
    return written;
}

Result<> RemovalLog::record(const QString &folder, const MassActionKind &kind, const QString &title, quint64 bytes,
                            const QString &via)
{
    const auto line = Line::of(kind, title, bytes, via);
    return line ? write(folder, *line) : Result<>();
}

bool RemovalLog::holds(const QString &folder, const Line &line, const QDateTime &since)
{
    QFile file(folder + u'/' + fileName.toString());
    if (!file.open(QIODevice::ReadOnly) || !file.seek(std::max<qint64>(0, file.size() - recentBytes)))
        return false;
    const QByteArrayList lines = file.readAll().split('\n');
    return std::ranges::any_of(lines, [&](const QByteArray &text) {
        const auto at = timeOf(text);
        return at && *at >= since && Line::decode(text) == line;
    });
}

QString RemovalLog::unrecordedText(const MassActionKind &kind, const QString &reason)
{
    const QString done = std::visit(Overloaded{
                                        [](const MassAction::ArchiveProject &) { return u"Archived"_s; },
                                        [](const MassAction::EndLeftover &) { return u"Ended"_s; },
                                        [](const auto &) { return u"Moved to the Trash"_s; },
                                    },
                                    kind);
    return u"%1, but its line in the removal log could not be written: %2."_s.arg(done, reason);
}
