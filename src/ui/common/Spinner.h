#pragma once

#include "ui/common/Animation.h"
#include "ui/common/Tokens.h"

#include <QWidget>

/// Says that something is under way.
class Spinner : public QWidget
{
    Q_OBJECT

public:
    static constexpr int mini = 11;
    static constexpr int small = 14;
    static constexpr std::chrono::milliseconds period{900};

    explicit Spinner(int side = small, const QColor &color = DS::inkSecondary);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    Loop m_loop;
};

void drawSpinner(QPainter &painter, const QRectF &box, const QColor &color, qreal phase);
