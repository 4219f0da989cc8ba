#include "platform/Words.h"

#include "base/Literals.h"

#include <QRegularExpression>

QString platformWords(QString literal)
{
    static const bool isMac = QSysInfo::kernelType() == u"darwin";
    static const std::pair<QRegularExpression, QString> swaps[] = {
        {QRegularExpression(uR"(\bFinder\b)"_s), u"Files"_s}, {QRegularExpression(uR"(\bmacOS\b)"_s), u"Linux"_s},
        {QRegularExpression(uR"(\bMac\b)"_s), u"computer"_s}, {QRegularExpression(u"⌘ ?"_s), u"Ctrl+"_s},
        {QRegularExpression(uR"(\bCommand-)"_s), u"Ctrl+"_s},
    };
    if (!isMac) {
        for (const auto &[word, replacement] : swaps)
            literal.replace(word, replacement);
    }
    return literal;
}
