#include "ui/common/ThemeStyle.h"

#include "base/Literals.h"
#include "ui/common/Painting.h"
#include "ui/common/Symbols.h"

#include <QMenu>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleOption>

namespace {

constexpr int scrollBarExtent = 11;
constexpr int floatingRadius = 8;
constexpr int menuInset = 9;
constexpr int menuMarkWidth = 20;

constexpr std::pair<QStyle::StandardPixmap, const char *> standardSymbols[] = {
    {QStyle::SP_ArrowBack, "chevron.left"},
    {QStyle::SP_ArrowForward, "chevron.right"},
    {QStyle::SP_FileDialogToParent, "arrow.up"},
    {QStyle::SP_FileDialogNewFolder, "folder.badge.plus"},
    {QStyle::SP_FileDialogListView, "square.grid.2x2"},
    {QStyle::SP_FileDialogDetailedView, "list.bullet"},
};

/// Without a compositor, the corners that are left transparent would show black.
QRegion floatingMask(const QRect &rect)
{
    QPainterPath shape;
    shape.addRoundedRect(rect, floatingRadius - 2, floatingRadius - 2);
    return shape.toFillPolygon().toPolygon();
}

void drawFloatingPanel(QPainter &painter, const QRect &rect)
{
    fillRounded(painter, rect, floatingRadius, DS::floating);
    strokeRounded(painter, rect, floatingRadius, DS::white(0.14));
}

int menuIndent(const QStyleOptionMenuItem &item)
{
    return item.menuHasCheckableItems || item.maxIconWidth > 0 ? menuMarkWidth : 0;
}

bool isDestructive(const QStyleOptionMenuItem &item, const QWidget *widget)
{
    const auto *menu = qobject_cast<const QMenu *>(widget);
    const QAction *action = menu ? menu->actionAt(item.rect.center()) : nullptr;
    return action && action->property(ThemeStyle::destructiveProperty).toBool();
}

void drawMenuItem(QPainter &painter, const QStyleOptionMenuItem &item, const QWidget *widget)
{
    const QRect inner = item.rect.adjusted(menuInset, 0, -menuInset, 0);
    if (item.menuItemType == QStyleOptionMenuItem::Separator)
        return painter.fillRect(QRect(inner.left(), inner.center().y(), inner.width(), 1), DS::white(0.1));
    if (!(item.state & QStyle::State_Enabled))
        painter.setOpacity(0.45);
    else if (item.state & QStyle::State_Selected)
        fillRounded(painter, item.rect, 5, DS::blueTint);

    const QRect mark(inner.left(), inner.top(), symbolSide(12), inner.height());
    if (item.checked)
        drawSymbol(painter, mark, u"checkmark"_s, Font::semibold(10));
    else
        item.icon.paint(&painter, mark);
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu)
        drawSymbol(painter, mark.translated(inner.width() - mark.width(), 0), u"chevron.right"_s, Font::semibold(9));

    constexpr int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextHideMnemonic;
    painter.setFont(Font::regular(12).font());
    painter.setPen(isDestructive(item, widget) ? DS::redDeep : DS::ink);
    painter.drawText(inner.adjusted(menuIndent(item), 0, 0, 0), flags, item.text.section(u'\t', 0, 0));
    drawText(painter, inner, item.text.section(u'\t', 1), Font::regular(11, DS::white(0.4)), Qt::AlignRight);
}

void drawScrollThumb(QPainter &painter, const QStyleOptionSlider &bar, const QRect &thumb)
{
    if (bar.minimum == bar.maximum)
        return;
    const bool isInUse = bar.state & (QStyle::State_MouseOver | QStyle::State_Sunken);
    const int inset = isInUse ? 2 : 4;
    const QRect shape =
        bar.orientation == Qt::Vertical ? thumb.adjusted(inset, 3, -3, -3) : thumb.adjusted(3, inset, -3, -3);
    fillRounded(painter, shape, capsule, DS::white(isInUse ? 0.4 : 0.16));
}

QColor buttonFill(const QStyleOption &option)
{
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        return DS::white(0.16);
    const bool isLit = option.state.testFlags(QStyle::State_MouseOver | QStyle::State_Enabled);
    return isLit ? DS::white(0.13) : DS::buttonBg;
}

/// Runs the drawing smoothly, and leaves Qt's painter as it was.
template<typename Draw>
void smoothly(QPainter *painter, Draw draw)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    draw(*painter);
    painter->restore();
}

} // namespace

ThemeStyle::ThemeStyle() : QProxyStyle(u"Fusion"_s) {}

void ThemeStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QScrollBar *>(widget))
        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (qobject_cast<QMenu *>(widget) || widget->windowType() == Qt::ToolTip)
        widget->setAttribute(Qt::WA_TranslucentBackground);
}

int ThemeStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_Menu_Mask:
    case SH_ToolTip_Mask:
        if (auto *mask = qstyleoption_cast<QStyleHintReturnMask *>(returnData))
            mask->region = floatingMask(option->rect);
        return true;
    case SH_ScrollBar_Transient:
    case SH_Menu_Scrollable:
        return true;
    case SH_ScrollBar_ContextMenu:
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_EtchDisabledText:
    case SH_UnderlineShortcut:
        return false;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
    case PM_ScrollView_ScrollBarOverlap:
        return scrollBarExtent;
    case PM_ScrollBarSliderMin:
        return 36;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_ToolTipLabelFrameWidth:
        return 5;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QIcon ThemeStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    for (const auto &[standard, symbol] : standardSymbols) {
        if (standard == icon)
            return symbolIcon(QString::fromLatin1(symbol), DS::inkLabel);
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

QSize ThemeStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                   const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type == CT_MenuItem && item) {
        const bool isSeparator = item->menuItemType == QStyleOptionMenuItem::Separator;
        return {size.width() + 2 * menuInset + menuIndent(*item) + menuMarkWidth, isSeparator ? 9 : 25};
    }
    const QSize natural = QProxyStyle::sizeFromContents(type, option, size, widget);
    const bool isLine = type == CT_PushButton || type == CT_LineEdit || type == CT_ComboBox || type == CT_ItemViewItem;
    return isLine ? natural.expandedTo({0, 26}) : natural;
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    const QRect &rect = option->rect;
    switch (element) {
    case PE_PanelMenu:
    case PE_PanelTipLabel:
        return smoothly(painter, [&](QPainter &smooth) { drawFloatingPanel(smooth, rect); });
    case PE_PanelButtonCommand:
        return smoothly(painter, [&](QPainter &smooth) { fillRounded(smooth, rect, capsule, buttonFill(*option)); });
    case PE_PanelButtonTool:
        return smoothly(painter, [&](QPainter &smooth) { fillRounded(smooth, rect, 6, buttonFill(*option)); });
    case PE_Frame:
        return strokeRounded(*painter, rect, 0, DS::line);
    case PE_FrameLineEdit:
        return smoothly(painter, [&](QPainter &smooth) {
            strokeRounded(smooth, rect, 6, option->state & State_HasFocus ? DS::accent : DS::lineStrong);
        });
    case PE_FrameMenu:
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element == CE_MenuItem && item)
        smoothly(painter, [&](QPainter &smooth) { drawMenuItem(smooth, *item, widget); });
    else if (element == CE_HeaderSection)
        painter->fillRect(option->rect, DS::sidebarFill);
    else if (element != CE_MenuEmptyArea && element != CE_Splitter)
        QProxyStyle::drawControl(element, option, painter, widget);
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                    const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control == CC_ScrollBar && bar) {
        const QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
        smoothly(painter, [&](QPainter &smooth) { drawScrollThumb(smooth, *bar, thumb); });
    } else if (control == CC_ComboBox) {
        const QRect arrow = subControlRect(control, option, SC_ComboBoxArrow, widget);
        smoothly(painter, [&](QPainter &smooth) {
            fillRounded(smooth, option->rect, 6, buttonFill(*option));
            drawSymbol(smooth, arrow, u"chevron.down"_s, Font::bold(8.5, DS::gray));
        });
    } else {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}
