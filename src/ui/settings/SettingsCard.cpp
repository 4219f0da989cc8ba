#include "ui/settings/SettingsCard.h"

#include "base/Literals.h"
#include "ui/common/Buttons.h"
#include "ui/common/Label.h"
#include "ui/common/MenuButtons.h"
#include "ui/common/Panels.h"
#include "ui/common/Surface.h"

Stack settingsCard(const QString &title, const QList<Stack> &rows)
{
    const Stack content = vStack(0, {rows.first()});
    for (const Stack &row : rows.mid(1))
        content.add(divider(DS::border06)).add(row);
    return vStack(
        7, {sectionCaps(title), new Surface({.fill = DS::cardFill, .radius = 10, .stroke = DS::border08}, content)});
}

Stack settingsRow(const StackItem &label, const QList<StackItem> &controls)
{
    return hStack(10, QList{stretched(label)} + controls).padded(14, 10);
}

Stack safetyRow(const QString &rule)
{
    return settingsRow(new Label(rule, Font::regular(12.5, DS::inkLabel), Label::wrapping),
                       {new Tag(u"ALWAYS ON"_s, Font::bold(10, DS::greenDeep).tracked(0.4),
                                {.radius = capsule, .stroke = DS::greenPillBorder}, 8, 18)});
}

Label *rowLabel(const QString &text)
{
    return new Label(text, Font::regular(12.5), Label::wrapping);
}

Label *helpLine(const QString &text)
{
    return new Label(text, Font::regular(10.5, DS::grayFaint), Label::wrapping);
}

Stack withHelp(Label *label, Label *help)
{
    return vStack(3, {label, help});
}

Label *foldersLabel()
{
    auto *label =
        new Label(Font::regular(11, DS::inkSecondary).mono(), {.elide = Qt::ElideMiddle, .alignment = Qt::AlignRight});
    label->setMaximumWidth(260);
    return label;
}

Button *rowButton(const QString &title, Action action)
{
    return new DSButton(title, std::move(action), {.fontSize = 11.5, .weight = QFont::Medium, .verticalPadding = 4});
}

Button *valueMenu(const QString &name, const TextStyle &style, const MenuItems &items)
{
    const ButtonLook look{.text = style,
                          .ink = {DS::inkSecondary, DS::ink},
                          .radius = 4,
                          .height = 18,
                          .spacing = 4,
                          .symbol = Font::semibold(7, DS::grayFaint)};
    auto *menu = new PillMenu({}, look, [items] { return items; });
    menu->setTrailingSymbol(u"chevron.up.chevron.down"_s);
    menu->setAccessibleName(name);
    return menu;
}
