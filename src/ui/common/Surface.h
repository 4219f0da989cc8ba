#pragma once

#include "ui/common/Layout.h"
#include "ui/common/Painting.h"
#include "ui/common/TextStyle.h"

#include <QWidget>

#include <optional>

class Label;

struct SurfaceLook {
    QBrush fill;
    qreal radius = 0;
    QBrush stroke;
    qreal strokeWidth = 1;
    /// Laid over the fill.
    QBrush wash;
    /// A line along the top, just inside the outline, that catches the light.
    QBrush topHighlight;

    bool operator==(const SurfaceLook &) const = default;
};

/// A widget that draws rounded cards behind its children.
class CardHolder
{
public:
    struct Outline {
        QRectF rect;
        qreal radius = 0;
    };

    /// The card that lies behind this rectangle of the widget.
    virtual std::optional<Outline> cardBehind(const QRect &rect) const = 0;

protected:
    ~CardHolder() = default;
};

/// Fills the widget's rectangle. Without a radius of its own it keeps within the corners of the card it lies on.
void fillWithinCard(QPainter &painter, const QWidget *widget, qreal radius, const QBrush &fill);

/// A filled and outlined shape behind its content.
class Surface : public QWidget, public CardHolder
{
    Q_OBJECT

public:
    explicit Surface(const SurfaceLook &look) : m_look(look) {}
    Surface(const SurfaceLook &look, const StackItem &content);

    void setLook(const SurfaceLook &look);
    void setFill(const QBrush &fill);

    std::optional<Outline> cardBehind(const QRect &rect) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SurfaceLook m_look;
};

/// A short text on a small shape: a tag, a badge, a status pill.
class Tag : public Surface
{
public:
    Tag(const QString &text, const TextStyle &style, const SurfaceLook &look, int horizontalPadding, int height);

    Label *label() const { return m_label; }

private:
    Label *m_label;
};

SurfaceLook glassCardLook(qreal radius, const std::optional<QColor> &tint = {});
SurfaceLook rCardLook(qreal radius, const QBrush &wash = {});

Surface *glassCard(const StackItem &content, qreal radius, const std::optional<QColor> &tint = {});
Surface *rCard(const StackItem &content, qreal radius = 12, const QBrush &wash = {});

/// A filled shape of a fixed size: a dot, or with a smaller radius a swatch.
Surface *swatch(int side, const QColor &color, qreal radius = capsule);

/// A line across a column.
Surface *divider(const QColor &color = DS::rowDivider);
/// A line across a row.
Surface *verticalDivider(const QColor &color = DS::line);

Tag *keycap(const QString &text);
