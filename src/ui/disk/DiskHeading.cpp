#include "ui/disk/DiskHeading.h"

#include "ui/common/Label.h"
#include "ui/common/Surface.h"

DiskHeading::DiskHeading(const StackItem &trailing)
    : m_swatch(swatch(8, DS::clear, 2)),
      m_name(new Label(Font::semibold(12, DS::white(0.75)), Label::rigid)),
      m_hint(new Label(Font::regular(12, DS::white(0.5))))
{
    hStack(8, {m_swatch, m_name, m_hint, spacer(), trailing}).padded(6, 0).into(this);
}

void DiskHeading::display(const QColor &color, const QString &name, const QString &hint)
{
    m_swatch->setFill(color);
    m_name->setText(name);
    m_hint->setText(hint);
}
