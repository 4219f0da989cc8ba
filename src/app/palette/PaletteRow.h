#pragma once

#include "ui/common/Control.h"
#include "ui/common/TextStyle.h"

struct PaletteResult;

/// How one result is drawn.
struct PaletteRowModel {
    /// Without a symbol, a small mark of this colour and corner radius stands before the title.
    QString symbol;
    QColor markColor;
    qreal markRadius = 0;
    QString title;
    TextStyle titleStyle = Font::medium(13, DS::textPrimary);
    QString subtitle;
    QString trailing;
    TextStyle trailingStyle;

    static PaletteRowModel of(const PaletteResult &result);

    bool operator==(const PaletteRowModel &) const = default;
};

/// One result. Every key that is typed may replace all rows, so each is a single widget that paints its own texts.
class PaletteRow : public Control
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 38;

    PaletteRow();

    void display(const PaletteRowModel &model);
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool isSelected);

    /// Called with the pointer's place on the screen whenever it is seen over the row.
    std::function<void(QPoint)> onPointer;

protected:
    bool event(QEvent *event) override;
    void paint(QPainter &painter) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    /// Where the title and the subtitle are drawn.
    QRect textRoom() const;

    PaletteRowModel m_model;
    bool m_isSelected = false;
};
