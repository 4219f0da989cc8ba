#include "ui/common/ScreenRoom.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QRect screenRoomAround(const QRect &anchor)
{
    constexpr QMargins edgeMargins(6, 6, 6, 6);
    const QScreen *const under = QGuiApplication::screenAt(anchor.center());
    return (under ? under : QGuiApplication::primaryScreen())->availableGeometry().marginsRemoved(edgeMargins);
}

int keptWithin(int start, int length, int first, int last)
{
    return std::max(first, std::min(start, last + 1 - length));
}

QRect keptWithin(const QRect &frame, const QRect &room)
{
    return {keptWithin(frame.x(), frame.width(), room.left(), room.right()),
            keptWithin(frame.y(), frame.height(), room.top(), room.bottom()), frame.width(), frame.height()};
}
