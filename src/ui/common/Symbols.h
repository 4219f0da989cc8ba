#pragma once

#include "ui/common/TextStyle.h"

#include <QIcon>
#include <QPixmap>
#include <QStringList>

// A symbol is set like a text: by size, weight and colour. Its drawing is a file of resources/symbols.

QStringList symbolNames();

/// The side of the square that a symbol of this type size takes.
int symbolSide(qreal size);

/// Null for a name that the table lacks.
QPixmap symbolPixmap(const QString &name, const TextStyle &style, qreal devicePixelRatio);

/// For the widgets of Qt that take an icon.
QIcon symbolIcon(const QString &name, const QColor &color);

/// Draws it in the middle of the box, on whole pixels. An empty name draws nothing.
void drawSymbol(QPainter &painter, const QRectF &box, const QString &name, const TextStyle &style);
