#include "cleanup/RemovalLog.h"

#include "base/Json.h"
#include "base/Literals.h"
#include "base/Log.h"
#include "base/Overloaded.h"
#include "model/Formatters.h"

#include <QFile>

namespace {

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

} // namespace

void RemovalLog::record(const QString &folder, const MassActionKind &kind, const QString &title, quint64 bytes,
                        const QString &via)
{
    const QString action = actionText(kind);
    if (action.isEmpty())
        return;
    const QString path = phaseKey(kind);
    Log::info(u"%1: %2 (%3, %4)"_s.arg(action, path, formattedMemory(bytes), via));

    QFile file(folder + u'/' + fileName.toString());
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray line = jsonLine({
        {u"at"_s, isoText(QDateTime::currentDateTimeUtc())},
        {u"action"_s, action},
        {u"path"_s, path},
        {u"title"_s, title},
        {u"bytes"_s, jsonBytes(bytes)},
        {u"via"_s, via},
    });
    // On a full disk, half a line would also spoil the next one.
    const qint64 end = file.size();
    if (file.write(line) != line.size())
        file.resize(end);
}
