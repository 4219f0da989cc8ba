#pragma once

#include <QList>

#include <variant>

class QLayout;
class QWidget;
class StackItem;
class StackLayout;

/// A row or a column on its way into a widget or into another stack:
///
///     hStack(8, {icon, stretched(name), figure}).padded(12, 6).into(this);
///
/// A hidden item takes no room, and neither does a stack of hidden items.
class Stack
{
public:
    Stack(Qt::Orientation orientation, int spacing, const QList<StackItem> &items);

    /// Appends an item. A stack that is kept as a member can still be added to after `into`.
    Stack add(const StackItem &item) const;
    /// Takes every item out and deletes its widgets.
    void clear() const;

    Stack padded(int all) const { return padded(all, all); }
    Stack padded(int horizontal, int vertical) const { return padded(horizontal, vertical, horizontal, vertical); }
    Stack padded(int left, int top, int right, int bottom) const;
    /// By default a row centres its items vertically, a column gives them its width, and both start at the beginning.
    /// A row also knows `Qt::AlignBaseline`.
    Stack aligned(Qt::Alignment alignment) const;

    /// Makes the stack the widget's layout, and gives the widget back.
    template<typename Widget>
    Widget *into(Widget *widget) const
    {
        widget->setLayout(layout());
        return widget;
    }

    /// A plain widget that holds the stack, to hide or to size it as one.
    QWidget *widget() const;
    QLayout *layout() const;

private:
    StackLayout *m_layout;
};

/// A widget, a stack, a layout or empty room.
class StackItem
{
public:
    struct Space {
        int length = 0;
    };

    StackItem(QWidget *widget) : content(widget) {}
    StackItem(QLayout *layout) : content(layout) {}
    StackItem(const Stack &stack) : content(stack.layout()) {}
    StackItem(Space space) : content(space) {}

    /// The widget itself, or a new one around the content.
    QWidget *widget() const;

    std::variant<QWidget *, QLayout *, Space> content;
    int stretch = 0;
    Qt::Alignment alignment;
};

Stack hStack(int spacing, const QList<StackItem> &items = {});
Stack vStack(int spacing, const QList<StackItem> &items = {});

/// Takes the room that nothing else wants.
StackItem spacer(int minimum = 0);
/// Fixed room, on top of the stack's spacing.
StackItem gap(int length);
/// The item takes the free length. Several share it by their factors.
StackItem stretched(StackItem item, int factor = 1);
/// Where the item lies across its stack.
StackItem aligned(StackItem item, Qt::Alignment alignment);
Stack padded(const StackItem &item, int left, int top, int right, int bottom);

QWidget *fixedWidth(int width, const StackItem &item);
QWidget *fixedHeight(int height, const StackItem &item);
QWidget *minimumWidthOf(int width, const StackItem &item);
QWidget *maximumWidthOf(int width, const StackItem &item);
/// The item in the middle of a frame of this size.
QWidget *centeredIn(int width, int height, const StackItem &item);

inline constexpr int pageWidth = 900;
inline constexpr int pageMargin = 32;

/// The content at most `width` wide, with the page's side margins, in the middle of the room it is given.
Stack pageColumn(const StackItem &content, int width = pageWidth);

/// The height that a widget needs at this width, with all its pending layout work done.
int settledHeight(QWidget *widget, int width);
/// Lays the widget's content out now, so that its size hints are current.
void settleLayout(QWidget *widget);
