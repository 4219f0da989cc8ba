#pragma once

#include "ui/common/Button.h"

struct PillButtonStyle {
    enum class Kind { standard, prominent };

    Kind kind = Kind::standard;
    qreal fontSize = 12;
    QFont::Weight weight = QFont::DemiBold;
    qreal horizontalPadding = 12;
    qreal verticalPadding = 5;
    bool fillsWidth = false;
    bool isDestructive = false;

    ButtonLook look() const;
};

/// Grey text that lights up under the pointer.
struct TextButtonStyle {
    qreal fontSize = 12;

    ButtonLook look() const;
};

/// The general button: a pill.
class DSButton : public Button
{
public:
    DSButton(const QString &title, Action action, const PillButtonStyle &style = {});
};

/// A standard pill of an exact height.
class TintedButton : public Button
{
public:
    TintedButton(const QString &title, Action action, int height = 28, qreal fontSize = 12,
                 QFont::Weight weight = QFont::DemiBold);
};

/// The call to action: a light pill. `setKeycap` shows its shortcut.
class PrimaryButton : public Button
{
public:
    PrimaryButton(const QString &title, Action action, qreal fontSize = 13, qreal horizontalPadding = 14,
                  qreal verticalPadding = 6);
};

class BlueGradientButton : public PrimaryButton
{
public:
    BlueGradientButton(const QString &title, Action action, int height = 30, const QString &shortcut = {});
};

class GhostButton : public Button
{
public:
    GhostButton(const QString &title, Action action);
};

/// Nothing but its text.
Button *plainButton(const QString &title, const TextStyle &style, Action action);

/// Nothing but a symbol. `name` is what a screen reader calls it.
Button *symbolButton(const QString &symbol, const TextStyle &style, const QString &name, Action action);
