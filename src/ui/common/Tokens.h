#pragma once

#include <QColor>

#include <array>

/// The design tokens: the one dark palette that every window is drawn in.
namespace DS {

constexpr QColor srgb(double red, double green, double blue, double opacity = 1)
{
    const auto channel = [](double value) { return ushort(qRound(value * 0xffff)); };
    return QColor(QColor::Rgb, channel(opacity), channel(red), channel(green), channel(blue));
}

/// White is also the primary label colour, since every window is dark.
constexpr QColor white(double opacity = 1)
{
    return srgb(1, 1, 1, opacity);
}

constexpr QColor black(double opacity = 1)
{
    return srgb(0, 0, 0, opacity);
}

/// The colour with its opacity multiplied.
QColor faded(QColor color, double opacity);

/// The colour that lies `amount` (0 to 1) of the way from one to the other.
QColor mixed(const QColor &from, const QColor &to, double amount);

inline constexpr QColor clear = white(0);
inline constexpr QColor canvas = srgb(0.055, 0.055, 0.063);
inline constexpr QColor sidebarFill = srgb(0.086, 0.086, 0.094);
/// What floats above a window: menus, popovers, sheets, the toast.
inline constexpr QColor floating = srgb(38 / 255., 38 / 255., 44 / 255.);
inline constexpr QColor panel = white(0.045);
inline constexpr QColor panelRaised = white(0.08);
inline constexpr QColor chrome = white(0.06);
inline constexpr QColor chromeSelected = white(0.1);
inline constexpr QColor hovered = white(0.05);
inline constexpr QColor rowHover = white(0.035);
inline constexpr QColor buttonBg = white(0.09);
inline constexpr QColor buttonHover = white(0.14);
inline constexpr QColor blueTint = white(0.08);

inline constexpr QColor line = white(0.07);
inline constexpr QColor lineStrong = white(0.12);
/// Between the rows of a card.
inline constexpr QColor rowDivider = white(0.06);

inline constexpr QColor ink = white(0.95);
inline constexpr QColor inkSecondary = white(0.72);
inline constexpr QColor inkLabel = white(0.85);
inline constexpr QColor gray = white(0.5);
inline constexpr QColor grayFaint = white(0.32);
inline constexpr QColor catWorktrees = white(0.9);

inline constexpr QColor keycapOnPrimary = black(0.08);
inline constexpr QColor keycapTextOnPrimary = black(0.5);

inline constexpr QColor accent = srgb(0.557, 0.608, 0.89);
inline constexpr QColor accentText = srgb(0.69, 0.725, 0.957);
inline constexpr QColor needsYou = srgb(1, 159 / 255., 10 / 255.);
inline constexpr QColor amberDeep = srgb(1, 179 / 255., 64 / 255.);
inline constexpr QColor amberText = amberDeep;
inline constexpr QColor amberDotBg = srgb(1, 159 / 255., 10 / 255., 0.09);
inline constexpr QColor green = srgb(48 / 255., 209 / 255., 88 / 255.);
inline constexpr QColor greenDeep = srgb(91 / 255., 219 / 255., 124 / 255.);
inline constexpr QColor greenPillBorder = srgb(48 / 255., 209 / 255., 88 / 255., 0.3);
inline constexpr QColor red = srgb(1, 69 / 255., 58 / 255.);
inline constexpr QColor redDeep = srgb(1, 0.42, 0.4);
inline constexpr QColor redMissingBg = srgb(1, 69 / 255., 58 / 255., 0.14);

inline constexpr QColor cardFill = panel;
inline constexpr QColor hairline = line;
inline constexpr QColor border06 = line;
inline constexpr QColor border07 = line;
inline constexpr QColor border08 = line;
inline constexpr QColor border12 = lineStrong;
inline constexpr QColor border13 = lineStrong;
inline constexpr QColor textPrimary = ink;
inline constexpr QColor blueDeep = accentText;
inline constexpr QColor rBlue = accent;
inline constexpr QColor amber = needsYou;
inline constexpr QColor rAmber = amber;
inline constexpr QColor rAmberText = amberText;
inline constexpr QColor rGreen = green;
inline constexpr QColor rRed = red;
inline constexpr QColor rRedText = redDeep;

} // namespace DS

namespace ProjectPalette {

inline constexpr std::array swatches = {DS::white(0.85), DS::white(0.62), DS::white(0.45), DS::accent,
                                        DS::white(0.72), DS::white(0.52), DS::white(0.36), DS::accentText};

/// The same swatch for the same name, in every run and on every machine.
QColor color(const QString &projectName);

} // namespace ProjectPalette
