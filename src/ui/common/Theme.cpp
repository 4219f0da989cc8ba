#include "ui/common/Theme.h"

#include "ui/common/KeyboardFocusAppearance.h"
#include "ui/common/TextStyle.h"
#include "ui/common/ThemeStyle.h"

#include <QApplication>
#include <QToolTip>

namespace {

QPalette darkPalette()
{
    constexpr std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::WindowText, DS::ink},
        {QPalette::Text, DS::ink},
        {QPalette::ButtonText, DS::ink},
        {QPalette::BrightText, DS::white()},
        {QPalette::PlaceholderText, DS::white(0.4)},
        {QPalette::Base, DS::sidebarFill},
        {QPalette::AlternateBase, DS::canvas},
        {QPalette::ToolTipBase, DS::floating},
        {QPalette::ToolTipText, DS::ink},
        {QPalette::Highlight, DS::srgb(0.26, 0.285, 0.44)},
        {QPalette::HighlightedText, DS::white()},
        {QPalette::Link, DS::accentText},
        {QPalette::LinkVisited, DS::accentText},
    };
    QPalette palette(DS::floating, DS::canvas);
    for (const auto &[role, color] : roles)
        palette.setColor(role, color);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, DS::grayFaint);
    return palette;
}

} // namespace

void applyTheme()
{
    QApplication::setStyle(new ThemeStyle);
    QApplication::setPalette(darkPalette());
    QApplication::setFont(Font::regular(12).font());
    QApplication::setEffectEnabled(Qt::UI_General, false);
    QToolTip::setPalette(darkPalette());
    QToolTip::setFont(Font::regular(12).font());
    KeyboardFocusAppearance::shared();
}
