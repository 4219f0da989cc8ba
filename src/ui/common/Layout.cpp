#include "ui/common/Layout.h"

#include "base/Overloaded.h"
#include "ui/common/StackLayout.h"

#include <QWidget>

#include <algorithm>

namespace {

void deleteItems(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // It may be the very button whose click brought us here.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            deleteItems(inner);
        }
        delete item;
    }
}

} // namespace

Stack::Stack(Qt::Orientation orientation, int spacing, const QList<StackItem> &items)
    : m_layout(new StackLayout(orientation, spacing))
{
    for (const StackItem &item : items)
        add(item);
}

Stack Stack::add(const StackItem &item) const
{
    std::visit(Overloaded{[&](StackItem::Space space) { m_layout->addSpace(space.length, item.stretch); },
                          [&](auto *content) { m_layout->add(content, item.stretch, item.alignment); }},
               item.content);
    return *this;
}

void Stack::clear() const
{
    deleteItems(m_layout);
}

Stack Stack::padded(int left, int top, int right, int bottom) const
{
    m_layout->setContentsMargins(left, top, right, bottom);
    return *this;
}

Stack Stack::aligned(Qt::Alignment alignment) const
{
    m_layout->setItemAlignment(alignment);
    return *this;
}

QWidget *Stack::widget() const
{
    return into(new QWidget);
}

QLayout *Stack::layout() const
{
    return m_layout;
}

QWidget *StackItem::widget() const
{
    if (const auto *widget = std::get_if<QWidget *>(&content))
        return *widget;
    auto *holder = new QWidget;
    if (const auto *layout = std::get_if<QLayout *>(&content))
        holder->setLayout(*layout);
    return holder;
}

Stack hStack(int spacing, const QList<StackItem> &items)
{
    return {Qt::Horizontal, spacing, items};
}

Stack vStack(int spacing, const QList<StackItem> &items)
{
    return {Qt::Vertical, spacing, items};
}

StackItem spacer(int minimum)
{
    return stretched(gap(minimum));
}

StackItem gap(int length)
{
    return StackItem::Space{length};
}

StackItem stretched(StackItem item, int factor)
{
    item.stretch = factor;
    return item;
}

StackItem aligned(StackItem item, Qt::Alignment alignment)
{
    item.alignment = alignment;
    return item;
}

Stack padded(const StackItem &item, int left, int top, int right, int bottom)
{
    return vStack(0, {item}).padded(left, top, right, bottom);
}

QWidget *fixedWidth(int width, const StackItem &item)
{
    QWidget *widget = item.widget();
    widget->setFixedWidth(width);
    return widget;
}

QWidget *fixedHeight(int height, const StackItem &item)
{
    QWidget *widget = item.widget();
    widget->setFixedHeight(height);
    return widget;
}

QWidget *minimumWidthOf(int width, const StackItem &item)
{
    QWidget *widget = item.widget();
    widget->setMinimumWidth(width);
    return widget;
}

QWidget *maximumWidthOf(int width, const StackItem &item)
{
    QWidget *widget = item.widget();
    widget->setMaximumWidth(width);
    return widget;
}

QWidget *centeredIn(int width, int height, const StackItem &item)
{
    return fixedWidth(width, fixedHeight(height, hStack(0, {item}).aligned(Qt::AlignCenter)));
}

Stack pageColumn(const StackItem &content, int width)
{
    return hStack(0, {stretched(maximumWidthOf(width, content))})
        .aligned(Qt::AlignHCenter | Qt::AlignTop)
        .padded(pageMargin, 0);
}

int settledHeight(QWidget *widget, int width)
{
    settleLayout(widget);
    const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    return std::clamp(height, widget->minimumHeight(), widget->maximumHeight());
}

void settleLayout(QWidget *widget)
{
    for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden() && !child->isWindow())
            settleLayout(child);
    }
    if (QLayout *layout = widget->layout())
        layout->activate();
}
