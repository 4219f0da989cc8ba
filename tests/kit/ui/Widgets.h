#pragma once

#include <QKeySequence>
#include <QStringList>
#include <QWidget>

class QAbstractButton;

// Widgets as a user meets them. Only what is visible counts, and the popovers and menus that a widget opened count as
// a part of it.

/// Shows the widget as the active window.
void showWindow(QWidget &window, QSize size = {1000, 700});

/// Lets pending store changes, layouts and deletions happen. All the other helpers do this by themselves.
void settleEvents();

/// The texts of labels, buttons, fields and menu items, each widget's before those of its children.
QStringList visibleTexts(QWidget *root);

/// Whether one of the visible texts contains this.
bool showsText(QWidget *root, const QString &part);

/// The widgets whose text or accessible name is exactly this, from top to bottom.
QWidgetList findWidgets(QWidget *root, const QString &text);

/// The first of them, or null.
QWidget *findWidget(QWidget *root, const QString &text);

/// The first button of this text or accessible name, or else the clickable row that holds such a label. Null for none.
QAbstractButton *findButton(QWidget *root, const QString &text);

/// Clicks the middle of the widget, as the window system would: whatever covers it gets the click.
void click(QWidget *widget);
/// Clicks the menu item, button or label of this text. The test fails when there is none.
void click(QWidget *root, const QString &text);
void doubleClick(QWidget *widget);
/// Opens the widget's context menu.
void rightClick(QWidget *widget);
void hover(QWidget *widget);

/// Keys go to the open popup, or else to the focus of the active window, and set off shortcuts.
void press(const QKeySequence &key);
void type(const QString &text);

/// The plain text of the widget's tooltip.
QString toolTipOf(const QWidget *widget);
/// The plain text of the tooltip that shows when the pointer rests on the middle of the widget, whichever widget
/// there gives it. Empty for none.
QString shownToolTip(QWidget *widget);
/// That tooltip as its box lays it out, line by line.
QStringList shownToolTipLines(QWidget *widget);

void saveScreenshot(QWidget *widget, const QString &path);
