#include "update/UpdatePrompt.h"

#include "base/Literals.h"

#include <QRegularExpression>

QString UpdatePrompt::summary(QString html)
{
    static const QRegularExpression tag(u"<[^>]+>"_s);
    static const std::pair<QString, QString> entities[] = {
        {u"&amp;"_s, u"&"_s},   {u"&lt;"_s, u"<"_s},  {u"&gt;"_s, u">"_s},
        {u"&quot;"_s, u"\""_s}, {u"&#39;"_s, u"'"_s}, {u"&nbsp;"_s, u" "_s},
    };
    html.replace(tag, u" "_s);
    for (const auto &[entity, character] : entities)
        html.replace(entity, character);
    return html.simplified();
}
