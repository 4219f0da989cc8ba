#include "ui/common/Figures.h"

#include "ui/common/Label.h"
#include "ui/common/RollingFigure.h"

namespace {

constexpr LabelOptions shrinking{.minimumScale = 0.6};

} // namespace

BigFigure::BigFigure(const QString &label, qreal size, const StackItem &chip)
    : m_value(new RollingFigure(Font::semibold(size).tabular().tracked(-0.02 * size), shrinking))
{
    vStack(4, {new Label(label, Font::medium(12, DS::gray)), hStack(10, {m_value, chip}).aligned(Qt::AlignBaseline)})
        .into(this);
}

void BigFigure::setValue(const QString &value)
{
    m_value->rollTo(value);
}

StatTile::StatTile(const QString &label)
    : Surface(rCardLook(14)),
      m_label(new Label(label, Font::regular(12, DS::gray))),
      m_dot(swatch(7, DS::green)),
      m_value(new RollingFigure(Font::semibold(20).tabular(), shrinking)),
      m_under(new Label(Font::regular(12, DS::white(0.42))))
{
    vStack(4, {m_label, hStack(7, {m_dot, m_value}), m_under}).padded(16).into(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setValue({});
}

void StatTile::setLabel(const QString &label)
{
    m_label->setText(label);
}

void StatTile::setValue(const QString &value, const QString &under, std::optional<bool> ok)
{
    m_value->rollTo(value);
    m_under->setTextOrHide(under);
    m_dot->setVisible(ok.has_value());
    m_dot->setFill(ok == true ? DS::green : DS::needsYou);
}
