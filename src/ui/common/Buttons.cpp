#include "ui/common/Buttons.h"

namespace {

ButtonLook withHeight(ButtonLook look, int height)
{
    look.height = height;
    return look;
}

} // namespace

ButtonLook PillButtonStyle::look() const
{
    const bool isProminent = kind == Kind::prominent;
    const StateColors ink = isProminent ? StateColors{DS::black()} : StateColors{DS::inkLabel, DS::ink};
    return {.text = {fontSize, weight},
            .ink = isDestructive ? StateColors{DS::redDeep} : ink,
            .fill = isProminent ? StateColors{DS::white(0.92), DS::white(0.84), DS::white(0.72)}
                                : StateColors{DS::buttonBg, DS::white(0.13), DS::white(0.16)},
            .horizontalPadding = horizontalPadding,
            .verticalPadding = verticalPadding,
            .fillsWidth = fillsWidth,
            .spacing = isProminent ? 8 : 6,
            .shrinksWhenPressed = true};
}

ButtonLook TextButtonStyle::look() const
{
    return {.text = Font::medium(fontSize), .ink = {DS::white(0.55), DS::ink}, .verticalPadding = 5};
}

DSButton::DSButton(const QString &title, Action action, const PillButtonStyle &style)
    : Button(title, style.look(), std::move(action))
{
}

TintedButton::TintedButton(const QString &title, Action action, int height, qreal fontSize, QFont::Weight weight)
    : Button(title, withHeight(PillButtonStyle{.fontSize = fontSize, .weight = weight}.look(), height),
             std::move(action))
{
}

PrimaryButton::PrimaryButton(const QString &title, Action action, qreal fontSize, qreal horizontalPadding,
                             qreal verticalPadding)
    : Button(title,
             PillButtonStyle{.kind = PillButtonStyle::Kind::prominent,
                             .fontSize = fontSize,
                             .horizontalPadding = horizontalPadding,
                             .verticalPadding = verticalPadding}
                 .look(),
             std::move(action))
{
}

BlueGradientButton::BlueGradientButton(const QString &title, Action action, int height, const QString &shortcut)
    : PrimaryButton(title, std::move(action), 13, 14, (height - 16) / 2.)
{
    setKeycap(shortcut);
}

GhostButton::GhostButton(const QString &title, Action action)
    : Button(title,
             {.text = Font::regular(12),
              .ink = {DS::gray, DS::ink},
              .fill = {DS::clear, DS::hovered},
              .horizontalPadding = 10,
              .height = 24,
              .hoverFades = false},
             std::move(action))
{
}

Button *plainButton(const QString &title, const TextStyle &style, Action action)
{
    return new Button(title, {.text = style, .ink = {style.color, DS::mixed(style.color, DS::white(), 0.3)}},
                      std::move(action));
}

Button *symbolButton(const QString &symbol, const TextStyle &style, const QString &name, Action action)
{
    Button *button = plainButton({}, style, std::move(action));
    button->setSymbol(symbol);
    button->setAccessibleName(name);
    return button;
}
