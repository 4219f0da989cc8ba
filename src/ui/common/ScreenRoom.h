#pragma once

#include <QRect>

/// Where a popup that belongs to this rectangle of the screen may lie.
QRect screenRoomAround(const QRect &anchor);

/// The start of a stretch of this length, moved as little as needed to lie within the bounds.
int keptWithin(int start, int length, int first, int last);

QRect keptWithin(const QRect &frame, const QRect &room);
