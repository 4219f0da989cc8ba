#pragma once

#include "ui/common/Control.h"
#include "ui/common/Layout.h"
#include "ui/common/Painting.h"
#include "ui/common/Tokens.h"

#include <QPointer>

#include <optional>

class Surface;

struct OverlayOptions {
    int width = 420;
    /// From the top of the window. Without it the card lies in the middle.
    std::optional<int> top;
    qreal radius = 14;
    QBrush fill = DS::floating;
    /// Laid over the fill.
    QBrush wash;
    QBrush stroke = verticalGradient(DS::white(0.35), DS::white(0.05));
    QBrush topHighlight;
    struct Shadow {
        qreal opacity = 0.35;
        int blur = 30;
        int drop = 24;
    } shadow;
    QColor backdrop = DS::black(0.45);
    bool fades = false;
    bool cancelsOnEscape = true;
    bool cancelsOnBackdropClick = true;
};

/// A modal card over a whole window. While it shows, it keeps the focus, and no key or click reaches what lies
/// beneath; only shortcuts of `Qt::ApplicationShortcut` context still work. Afterwards the focus goes back.
class Overlay : public QWidget
{
    Q_OBJECT

public:
    explicit Overlay(const OverlayOptions &options = {});

    /// Call it once.
    void setContent(const StackItem &content);
    /// What Escape and a click on the backdrop do, in place of `dismiss`.
    void setOnCancel(Action onCancel) { m_onCancel = std::move(onCancel); }
    /// A key that works anywhere in the card, unless the focused widget takes it.
    void addShortcut(const QKeySequence &key, Action action) { m_shortcuts << std::pair(key, std::move(action)); }

    /// Shows it over the window that the widget lies in, with the focus on its first control.
    void present(QWidget *within);
    /// Hides and deletes it.
    void dismiss();
    void cancel();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool isNext) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeCard();
    bool isTopmost() const;
    bool isApplicationShortcut(const QKeySequence &key) const;

    OverlayOptions m_options;
    Surface *m_card = nullptr;
    Action m_onCancel;
    QList<std::pair<QKeySequence, Action>> m_shortcuts;
    QPointer<QWidget> m_formerFocus;
};
