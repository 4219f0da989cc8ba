#include "ui/settings/TypedLists.h"

#include "base/Lists.h"
#include "base/Literals.h"

namespace {

QStringList trimmedPieces(const QString &text, QChar separator)
{
    QStringList pieces = mapped(text.split(separator), [](const QString &piece) { return piece.trimmed(); });
    pieces.removeAll(QString());
    return pieces;
}

} // namespace

Result<QStringList> foldersIn(const QString &text, const QString &home)
{
    QStringList folders = trimmedPieces(text, u'\n');
    for (QString &folder : folders) {
        if (folder == u"~" || folder.startsWith(u"~/"))
            folder.replace(0, 1, home);
        if (!folder.startsWith(u'/'))
            return Failure{u"Each folder must start with / or ~/, and “%1” does not."_s.arg(folder)};
    }
    return folders;
}

QStringList namesIn(const QString &text)
{
    return trimmedPieces(text, u',');
}
