#include "ui/common/FadingPicture.h"

#include <QPainter>

FadingPicture::FadingPicture(QPixmap picture, QWidget *parent, const QRect &geometry,
                             std::chrono::milliseconds duration)
    : QWidget(parent), m_picture(std::move(picture)), m_opacity(this, duration, 1)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(geometry);
    show();
    m_opacity.onChange = [this](qreal opacity) {
        if (opacity <= 0)
            deleteLater();
    };
    m_opacity.animateTo(0);
}

FadingPicture *FadingPicture::beneath(QWidget *original, std::chrono::milliseconds duration)
{
    QPixmap picture(original->size() * original->devicePixelRatioF());
    picture.setDevicePixelRatio(original->devicePixelRatioF());
    picture.fill(Qt::transparent);
    original->render(&picture, {}, {}, QWidget::DrawChildren);
    auto *fading = new FadingPicture(std::move(picture), original->parentWidget(), original->geometry(), duration);
    fading->stackUnder(original);
    return fading;
}

void FadingPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity.value());
    painter.drawPixmap(0, 0, m_picture);
}
