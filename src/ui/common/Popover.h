#pragma once

#include "ui/common/Layout.h"

#include <QWidget>

class QPainterPath;

/// A small window that points at its anchor: below it, or above where the screen ends. A click outside or Escape
/// closes it, and so does the anchor's going away. It deletes itself when closed.
class Popover : public QWidget
{
    Q_OBJECT

public:
    /// Opens it. Without a width it takes its content's. A `Button` as the anchor looks pressed meanwhile.
    static Popover *open(QWidget *anchor, const StackItem &content, int width = 0);

    /// Closes the popover that the widget lies in, if it lies in one.
    static void closeAround(QWidget *widget);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    Popover(QWidget *anchor, QWidget *content, int width);

    void place();
    void setAnchorOpen(bool isOpen);
    QPainterPath outline() const;

    QWidget *m_content;
    int m_width;
    /// Where the anchor was on opening. Rows may change places, but what the pointer aims at stays put.
    QRect m_anchorFrame;
    bool m_isBelow = true;
};

/// Whether a popover or a menu that belongs to the widget, or to anything in it, is open.
bool hasOpenPopup(const QWidget *widget);

/// For whoever opens another application's window: an open popup would keep the keyboard from it.
void closeAllPopups();
