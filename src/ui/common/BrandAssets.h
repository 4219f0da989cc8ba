#pragma once

#include <QPixmap>
#include <QWidget>

namespace BrandAssets {

QPixmap appIcon();

/// The mark in one colour, `side` device pixels square.
QPixmap menuBarMark(int side, const QColor &color);

} // namespace BrandAssets

/// The application's icon as decoration.
class AppMark : public QWidget
{
public:
    explicit AppMark(int size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_scaled;
};
