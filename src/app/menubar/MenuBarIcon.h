#pragma once

#include <QIcon>

/// The picture of the menu-bar item, with its figure painted in. The figure may be empty.
namespace MenuBarIcon {

/// For a tray, which gives it a small square on a background of any colour. A count is a badge on the mark. A figure
/// with a unit needs the whole square to be legible.
QIcon square(const QString &figure);

/// For a menu bar, which gives it the width it needs and its own colour: the mark with the figure beside it.
QIcon strip(const QString &figure);

} // namespace MenuBarIcon
