#include "ui/common/Surface.h"

#include "ui/common/Label.h"

void fillWithinCard(QPainter &painter, const QWidget *widget, qreal radius, const QBrush &fill)
{
    QRect frame = widget->rect();
    for (const QWidget *inner = widget; radius == 0 && !inner->isWindow(); inner = inner->parentWidget()) {
        frame.translate(inner->pos());
        const auto *holder = dynamic_cast<const CardHolder *>(inner->parentWidget());
        // Painting stops at the widget's edges, so filling the whole card fills just the widget's share of it.
        if (const auto card = holder ? holder->cardBehind(frame) : std::nullopt)
            return fillRounded(painter, card->rect.translated(-frame.topLeft()), card->radius, fill);
    }
    fillRounded(painter, widget->rect(), radius, fill);
}

Surface::Surface(const SurfaceLook &look, const StackItem &content) : m_look(look)
{
    const auto *layout = std::get_if<QLayout *>(&content.content);
    setLayout(layout ? *layout : vStack(0, {content}).layout());
}

void Surface::setLook(const SurfaceLook &look)
{
    if (look == m_look)
        return;
    m_look = look;
    update();
}

void Surface::setFill(const QBrush &fill)
{
    SurfaceLook look = m_look;
    look.fill = fill;
    setLook(look);
}

std::optional<CardHolder::Outline> Surface::cardBehind(const QRect &) const
{
    return m_look.radius > 0 ? std::optional(Outline{rect(), m_look.radius}) : std::nullopt;
}

void Surface::paintEvent(QPaintEvent *)
{
    Painter painter(this);
    fillWithinCard(painter, this, m_look.radius, m_look.fill);
    fillRounded(painter, rect(), m_look.radius, m_look.wash);
    strokeRounded(painter, rect(), m_look.radius, m_look.stroke, m_look.strokeWidth);
    if (m_look.topHighlight.style() != Qt::NoBrush) {
        // Within the rounded corners, where a straight line would stick out.
        painter.setClipRect(QRectF(1, 1, width() - 2, 1));
        fillRounded(painter, rect(), m_look.radius, m_look.topHighlight);
    }
}

Tag::Tag(const QString &text, const TextStyle &style, const SurfaceLook &look, int horizontalPadding, int height)
    : Surface(look), m_label(new Label(text, style, Label::rigid))
{
    hStack(0, {fixedHeight(height, m_label)}).padded(horizontalPadding, 0).into(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

SurfaceLook glassCardLook(qreal radius, const std::optional<QColor> &tint)
{
    return {.fill = tint ? DS::faded(*tint, 0.08) : DS::white(0.06), .radius = radius};
}

SurfaceLook rCardLook(qreal radius, const QBrush &wash)
{
    return {.fill = DS::panel, .radius = radius, .wash = wash};
}

Surface *glassCard(const StackItem &content, qreal radius, const std::optional<QColor> &tint)
{
    return new Surface(glassCardLook(radius, tint), content);
}

Surface *rCard(const StackItem &content, qreal radius, const QBrush &wash)
{
    return new Surface(rCardLook(radius, wash), content);
}

Surface *swatch(int side, const QColor &color, qreal radius)
{
    auto *shape = new Surface({.fill = color, .radius = radius});
    shape->setFixedSize(side, side);
    return shape;
}

Surface *divider(const QColor &color)
{
    auto *line = new Surface({.fill = color});
    line->setFixedHeight(1);
    return line;
}

Surface *verticalDivider(const QColor &color)
{
    auto *line = new Surface({.fill = color});
    line->setFixedWidth(1);
    return line;
}

Tag *keycap(const QString &text)
{
    return new Tag(text, Font::medium(10.5, DS::gray), {.fill = DS::white(0.08), .radius = 4}, 5, 16);
}
