#include "platform/linux/DesktopEntry.h"

#include "base/Literals.h"

#include <QStringList>

QHash<QString, QString> parseDesktopEntry(const QByteArray &text)
{
    QHash<QString, QString> values;
    const QString group = QString::fromUtf8(text).section(u"[Desktop Entry]"_s, 1).section(u"\n["_s, 0, 0);
    for (const QString &line : group.split(u'\n'))
        values.insert(line.section(u'=', 0, 0).trimmed(), line.section(u'=', 1).trimmed());
    return values;
}
