#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

/// Draws the ring around the focused control, from the first navigation key until the next press of a mouse button.
class KeyboardFocusAppearance : public QObject
{
    Q_OBJECT

public:
    /// The one that watches the application, from the first call on.
    static KeyboardFocusAppearance &shared();

    bool showsKeyboardFocus() const { return m_showsKeyboardFocus; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardFocusAppearance();

    void setShowsKeyboardFocus(bool shows);
    void placeRing();

    bool m_showsKeyboardFocus = false;
    QPointer<QWidget> m_ring;
};

/// Gives the widget a focus ring that fits corners of this radius.
void setFocusRing(QWidget *widget, qreal cornerRadius);
void removeFocusRing(QWidget *widget);
