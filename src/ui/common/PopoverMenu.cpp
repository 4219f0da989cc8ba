#include "ui/common/PopoverMenu.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "ui/common/KeyboardFocusAppearance.h"
#include "ui/common/Label.h"
#include "ui/common/Panels.h"
#include "ui/common/PlainText.h"
#include "ui/common/Popover.h"
#include "ui/common/Surface.h"
#include "ui/common/Symbols.h"

#include <QKeyEvent>

namespace {

constexpr int inset = 9;
constexpr int markWidth = 20;
constexpr int shortcutGap = 24;
constexpr int widestMenu = 440;

} // namespace

class PopoverMenuRow : public Control
{
public:
    /// `indent` is the room before the title, which all rows leave when one has a symbol.
    PopoverMenuRow(const MenuItem &item, int indent)
        : Control([this] { choose(); }, {.shrinksWhenPressed = false, .disabledOpacity = 0.45}),
          m_item(item),
          m_indent(indent)
    {
        setText(menuText(item.title));
        setEnabled(item.enabled);
        setPlainToolTip(this, item.toolTip);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // The row that the keys would choose is the lit one, which needs no ring.
        removeFocusRing(this);
        connect(this, &Control::hoverChanged, this, [this](bool isHovered) {
            if (isHovered)
                setFocus();
            else if (hasFocus())
                parentWidget()->setFocus();
        });
    }

    const MenuItem &item() const { return m_item; }

    QSize sizeHint() const override
    {
        return {2 * inset + m_indent + textWidth(m_item.title, titleStyle()) + trailingWidth(),
                titleStyle().lineHeight() + 10};
    }

protected:
    void paint(QPainter &painter) override
    {
        if (hasFocus())
            fillRounded(painter, rect(), 5, isDown() ? DS::buttonHover : DS::blueTint);
        const QRect inner = rect().adjusted(inset, 0, -inset, 0);
        const TextStyle symbolStyle = Font::regular(12, m_item.destructive ? DS::redDeep : DS::inkSecondary);
        drawSymbol(painter, QRect(inset, 0, symbolSide(12), height()), m_item.symbol, symbolStyle);
        drawText(painter, inner.adjusted(m_indent, 0, -trailingWidth(), 0), m_item.title, titleStyle(), Qt::AlignLeft,
                 Qt::ElideMiddle);
        if (mark().isEmpty())
            drawText(painter, inner, shortcutText(), shortcutStyle(), Qt::AlignRight);
        else
            drawSymbol(painter, inner.adjusted(inner.width() - symbolSide(10), 0, 0, 0), mark(), Font::semibold(10));
    }

private:
    static TextStyle shortcutStyle() { return Font::regular(11, DS::white(0.4)); }
    TextStyle titleStyle() const { return Font::regular(12, m_item.destructive ? DS::redDeep : DS::ink); }
    QString shortcutText() const { return m_item.shortcut.toString(QKeySequence::NativeText); }

    QString mark() const
    {
        return m_item.checked ? u"checkmark"_s : m_item.submenu.isEmpty() ? QString() : u"chevron.right"_s;
    }

    int trailingWidth() const
    {
        if (!mark().isEmpty())
            return markWidth;
        return m_item.shortcut.isEmpty() ? 0 : shortcutGap + textWidth(shortcutText(), shortcutStyle());
    }

    Action closingFirst(const Action &action)
    {
        return [this, action] {
            Popover::closeAround(this);
            if (action)
                action();
        };
    }

    void choose()
    {
        if (m_item.submenu.isEmpty())
            return closingFirst(m_item.action)();
        MenuItems submenu = m_item.submenu;
        for (MenuItem &item : submenu)
            item.action = closingFirst(item.action);
        popUpMenu(this, mapToGlobal(rect().topRight()), submenu);
    }

    MenuItem m_item;
    int m_indent;
};

PopoverMenu *PopoverMenu::open(QWidget *anchor, const MenuItems &items, int minimumWidth)
{
    auto *menu = new PopoverMenu(items);
    menu->setMinimumWidth(minimumWidth);
    menu->setMaximumWidth(widestMenu);
    Popover::open(anchor, menu);
    menu->setFocus();
    return menu;
}

PopoverMenu::PopoverMenu(const MenuItems &items)
{
    const bool hasSymbols = std::ranges::any_of(items, [](const MenuItem &item) { return !item.symbol.isEmpty(); });
    const Stack column = vStack(1).padded(6);
    for (const MenuItem &item : items) {
        if (item.separatorBefore && !m_rows.isEmpty())
            column.add(padded(divider(DS::white(0.1)), inset, 3, inset, 3));
        if (!item.captionBefore.isEmpty())
            column.add(padded(sectionCaps(item.captionBefore, 9.5), inset, 0, inset, 2));
        m_rows << new PopoverMenuRow(item, hasSymbols ? markWidth + 2 : 0);
        column.add(m_rows.last());
    }
    column.into(this);
}

void PopoverMenu::updateAvailability(const MenuItems &items)
{
    for (PopoverMenuRow *row : std::as_const(m_rows)) {
        const MenuItem *now = findBy(items, &MenuItem::title, row->item().title);
        const bool isEnabled = now && now->enabled;
        // Focus must not slip to the next row, where Return would choose something else.
        if (!isEnabled && row->hasFocus())
            setFocus();
        row->setEnabled(isEnabled);
    }
}

void PopoverMenu::keyPressEvent(QKeyEvent *event)
{
    const QList<PopoverMenuRow *> rows = filtered(m_rows, &QWidget::isEnabled);
    for (PopoverMenuRow *row : rows) {
        if (row->item().shortcut == QKeySequence(event->keyCombination()))
            return row->click();
    }
    const bool isDown = event->key() == Qt::Key_Down;
    if (rows.isEmpty() || (!isDown && event->key() != Qt::Key_Up))
        return event->ignore();
    const qsizetype current = std::ranges::find_if(rows, &QWidget::hasFocus) - rows.begin();
    const qsizetype next =
        isDown ? (current + 1 < rows.size() ? current + 1 : 0) : (current > 0 ? current : rows.size()) - 1;
    rows[next]->setFocus(Qt::TabFocusReason);
}
