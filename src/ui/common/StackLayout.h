#pragma once

#include <QLayout>

#include <optional>

/// Items in a row or a column. Each gets its natural length. Those that stretch or expand share the rest, and without
/// any the spacers do. A row that is short of room takes it from its widest items first.
class StackLayout : public QLayout
{
public:
    StackLayout(Qt::Orientation orientation, int spacing);
    ~StackLayout() override;

    void add(QWidget *widget, int stretch, Qt::Alignment alignment);
    void add(QLayout *layout, int stretch, Qt::Alignment alignment);
    /// Empty room, on top of the spacing.
    void addSpace(int length, int stretch);
    /// Across the stack, where items lie that name no alignment of their own. Along it, where they gather.
    void setItemAlignment(Qt::Alignment alignment);

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_entries.size()); }
    QLayoutItem *itemAt(int index) const override { return m_entries.value(index).item; }
    QLayoutItem *takeAt(int index) override;

    void invalidate() override;
    QSize sizeHint() const override { return measures().natural; }
    QSize minimumSize() const override { return measures().least; }
    Qt::Orientations expandingDirections() const override { return measures().expands; }
    bool hasHeightForWidth() const override { return measures().wraps; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry {
        QLayoutItem *item = nullptr;
        int stretch = 0;
        Qt::Alignment alignment;
    };

    /// An entry that shows, with what it asks for.
    struct Cell : Entry {
        QSize least;
        QSize natural;
        QSize most;
        Qt::Orientations expands;
        bool wraps = false;
        bool isSpace = false;
        int gapBefore = 0;

        int heightAt(int width) const { return wraps ? item->heightForWidth(width) : natural.height(); }
    };

    struct Measures {
        QList<Cell> cells;
        QSize least{0, 0};
        QSize natural{0, 0};
        Qt::Orientations expands;
        bool wraps = false;
        QSize lastWrapped;
    };

    bool isRow() const { return m_orientation == Qt::Horizontal; }
    void append(const Entry &entry);
    void forgetMeasures();
    Measures &measures() const;
    QList<Cell> visibleCells() const;
    Qt::Alignment crossAlignment(const Cell &cell) const;
    int widthInColumn(const Cell &cell, int width) const;
    QList<int> lengthsIn(QSize room) const;
    /// Hands what snug labels leave unused to the first stretching space, or to the alignment.
    static QList<int> snugged(const QList<Cell> &cells, QList<int> lengths);
    QList<QRect> framesIn(QSize room) const;

    Qt::Orientation m_orientation;
    int m_spacing;
    Qt::Alignment m_itemAlignment;
    QList<Entry> m_entries;
    mutable std::optional<Measures> m_measures;
};
