#pragma once

#include "ui/common/Animation.h"

#include <QPixmap>
#include <QWidget>

/// A picture of what has gone, fading away where it was. It takes no keys or clicks and deletes itself at the end.
class FadingPicture : public QWidget
{
public:
    FadingPicture(QPixmap picture, QWidget *parent, const QRect &geometry, std::chrono::milliseconds duration);

    /// A picture of the widget with its children, under it in its parent.
    static FadingPicture *beneath(QWidget *original, std::chrono::milliseconds duration);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPixmap m_picture;
    Animated m_opacity;
};
