#include "ui/common/PlainText.h"

#include "base/Literals.h"

#include <QWidget>

void setPlainToolTip(QWidget *widget, const QString &text)
{
    if (widget->accessibleDescription() == text)
        return;
    widget->setAccessibleDescription(text);
    widget->setToolTip(toolTipMarkup(text));
}

QString toolTipMarkup(const QString &text)
{
    constexpr qsizetype longestUnwrapped = 70;
    if (text.isEmpty())
        return {};
    return u"<p style='white-space:%1'>%2</p>"_s.arg(text.size() > longestUnwrapped ? u"pre-wrap"_s : u"pre"_s,
                                                     text.toHtmlEscaped());
}

QString menuText(QString text)
{
    return text.replace(u'&', u"&&"_s).replace(u'\t', u' ').replace(u'\n', u' ');
}
