#include "scan/Reflog.h"

#include "base/Files.h"
#include "base/Literals.h"

#include <QFileInfo>

#include <algorithm>

Reflog parseReflog(const QByteArray &bytes)
{
    static constexpr QByteArrayView committingActions[] = {"\tcommit", "\tcherry-pick", "\trevert", "\tam:"};
    Reflog reflog;
    reflog.recordsCommit =
        std::ranges::any_of(committingActions, [&](QByteArrayView action) { return bytes.contains(action); });

    // An entry is "old new name <address> seconds zone", then a tab and the action.
    const QByteArray entries = bytes.trimmed();
    const QByteArrayList words = entries.mid(entries.lastIndexOf('\n') + 1).split('\t').first().split(' ');
    bool isNumber = false;
    const auto time = QDateTime::fromSecsSinceEpoch(words.value(words.size() - 2).toUInt(&isNumber), Qt::UTC);
    if (isNumber)
        reflog.lastEntryAt = time;
    return reflog;
}

Reflog readReflog(const QString &gitFolder)
{
    Reflog reflog = parseReflog(readFile(gitFolder + u"/logs/HEAD"_s).value_or(QByteArray()));
    if (const QFileInfo head(gitFolder + u"/HEAD"_s); !reflog.lastEntryAt && head.exists())
        reflog.lastEntryAt = head.lastModified().toUTC();
    return reflog;
}
