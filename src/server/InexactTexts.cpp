#include "server/InexactTexts.h"

#include "base/Literals.h"
#include "base/Paths.h"

#include <QJsonArray>

namespace MCPServer {

namespace {

void collectInexact(const QJsonValue &value, QStringList &texts)
{
    const QString text = value.toString();
    if (value.isString() && (!isExactPath(text) || text.contains(QChar::ReplacementCharacter))
        && !texts.contains(readablePath(text)))
        texts << readablePath(text);
    for (const QJsonValue inner : value.toArray())
        collectInexact(inner, texts);
    for (const QJsonValue inner : value.toObject())
        collectInexact(inner, texts);
}

} // namespace

QJsonObject withInexactTextsMarked(QJsonObject answer)
{
    QStringList texts;
    collectInexact(answer, texts);
    if (texts.isEmpty())
        return answer;
    answer.insert(
        u"inexactTexts",
        QJsonObject{
            {u"note"_s,
             u"These texts were not valid UTF-8, or hold \uFFFD where bytes may have been lost. Written here with each "
             u"such byte as \\xFF, they may not be the names of files or folders that their repaired text spells."_s},
            {u"texts"_s, QJsonArray::fromStringList(texts)},
        });
    return answer;
}

} // namespace MCPServer
