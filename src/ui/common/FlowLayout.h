#pragma once

#include <QLayout>

/// Its widgets from left to right at their natural sizes, wrapping onto further lines.
class FlowLayout : public QLayout
{
public:
    FlowLayout(int spacing, int lineSpacing);
    ~FlowLayout() override { qDeleteAll(m_items); }

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override { return itemAt(index) ? m_items.takeAt(index) : nullptr; }

    QSize sizeHint() const override;
    QSize minimumSize() const override { return {0, 0}; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return extentIn(width).height(); }
    void setGeometry(const QRect &rect) override;

private:
    QList<QRect> framesIn(int width) const;
    QSize extentIn(int width) const;

    QList<QLayoutItem *> m_items;
    int m_spacing;
    int m_lineSpacing;
};
