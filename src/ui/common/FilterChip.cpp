#include "ui/common/FilterChip.h"

#include "base/Literals.h"
#include "ui/common/Buttons.h"
#include "ui/common/Label.h"

FilterChip::FilterChip(Action onClear)
    : Surface({.fill = DS::faded(DS::accent, 0.14), .radius = capsule}),
      m_label(new Label(Font::medium(11.5, DS::accentText)))
{
    Button *clear = symbolButton(u"xmark"_s, Font::bold(8, DS::accentText), u"Clear filter"_s, std::move(onClear));
    clear->setFixedSize(18, 18);
    hStack(1, {m_label, clear}).padded(10, 0, 5, 0).into(this);
    setFixedHeight(24);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void FilterChip::setText(const QString &text)
{
    m_label->setText(u'“' + text + u'”');
}
