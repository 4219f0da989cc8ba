#pragma once

#include <QString>

class QWidget;

// Qt guesses at HTML in tooltips and reads "&" as a mnemonic in menus. Branches and paths must show as they are.

/// An empty text takes the tooltip away.
void setPlainToolTip(QWidget *widget, const QString &text);

/// The text as a tooltip's markup.
QString toolTipMarkup(const QString &text);

QString menuText(QString text);
