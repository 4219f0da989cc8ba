#include "ui/common/PlainText.h"

#include "base/Literals.h"

#include <QWidget>

#include <algorithm>
#include <ranges>

void setPlainToolTip(QWidget *widget, const QString &text)
{
    if (widget->accessibleDescription() == text)
        return;
    widget->setAccessibleDescription(text);
    widget->setToolTip(toolTipMarkup(text));
}

QString toolTipMarkup(const QString &text)
{
    // A long line wraps in a narrow box, which would break a branch or a path over several lines; lines up to this long
    // stand as they are, each on its own.
    constexpr qsizetype longestUnwrapped = 100;
    if (text.isEmpty())
        return {};
    const QStringList lines = text.split(u'\n');
    const qsizetype longest = std::ranges::max(lines | std::views::transform(&QString::size));
    return u"<p style='white-space:%1'>%2</p>"_s.arg(longest > longestUnwrapped ? u"pre-wrap"_s : u"pre"_s,
                                                     text.toHtmlEscaped());
}

QString menuText(QString text)
{
    return text.replace(u'&', u"&&"_s).replace(u'\t', u' ').replace(u'\n', u' ');
}
