#pragma once

#include "ui/common/Control.h"
#include "ui/common/Painting.h"
#include "ui/common/TextStyle.h"

#include <optional>

/// A colour for each state of a button. One that is left out is the same as the one before it.
struct StateColors {
    QColor rest;
    QColor hovered;
    /// Also while the button's menu or popover is open.
    QColor pressed;

    bool operator==(const StateColors &) const = default;
};

struct ButtonLook {
    /// Its colour is the one at rest, unless `ink` names one.
    TextStyle text = Font::medium(12);
    StateColors ink;
    StateColors fill;
    QColor stroke = DS::clear;
    qreal radius = capsule;
    qreal horizontalPadding = 0;
    qreal verticalPadding = 0;
    /// These two replace what the content and the padding come to.
    int width = 0;
    int height = 0;
    bool fillsWidth = false;
    Qt::Alignment alignment = Qt::AlignHCenter;
    int spacing = 6;
    /// Where the symbols are set apart from the text.
    std::optional<TextStyle> symbol;
    bool shrinksWhenPressed = false;
    bool pressSprings = false;
    bool hoverFades = true;
    bool underlinesWhenHovered = false;
    qreal busyOpacity = 0.4;
    qreal disabledOpacity = 0.4;

    bool operator==(const ButtonLook &) const = default;
};

/// A title with, as wanted, a symbol or a spinner before it and a symbol or a keycap after it.
class Button : public Control
{
    Q_OBJECT

public:
    Button(const QString &title, const ButtonLook &look, Action action = {});

    /// What it shows now, which is the busy title while it is busy.
    const QString &title() const { return m_isBusy && !m_busyTitle.isEmpty() ? m_busyTitle : m_title; }
    void setTitle(const QString &title) { change(m_title, title); }
    void setSymbol(const QString &symbol) { change(m_symbol, symbol); }
    void setTrailingSymbol(const QString &symbol) { change(m_trailingSymbol, symbol); }
    void setKeycap(const QString &text) { change(m_keycap, text); }

    const ButtonLook &look() const { return m_look; }
    void setLook(const ButtonLook &look);

    /// A busy button shows a spinner, looks disabled and takes no clicks, whatever `setEnabled` says.
    void setBusy(bool isBusy, const QString &busyTitle = {});
    bool isBusy() const { return m_isBusy; }
    /// Keeps the pressed colours, for as long as what it opened shows.
    void setOpen(bool isOpen);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paint(QPainter &painter) override;
    bool hitButton(const QPoint &position) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void change(QString &member, const QString &value);
    void lookChanged();
    void contentChanged();
    QColor current(const StateColors &colors, const QColor &fallback) const;
    int symbolWidth() const;
    int leadingWidth() const;
    int trailingWidth() const;
    int contentWidth() const;

    ButtonLook m_look;
    QString m_title;
    QString m_busyTitle;
    QString m_symbol;
    QString m_trailingSymbol;
    QString m_keycap;
    int m_titleWidth = 0;
    /// The title that fades out while the one shown now fades in.
    QString m_shownTitle;
    QString m_formerTitle;
    Animated m_titleFade;
    bool m_isBusy = false;
    bool m_isOpen = false;
    std::optional<Loop> m_spin;
};
