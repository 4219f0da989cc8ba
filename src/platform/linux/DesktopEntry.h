#pragma once

#include <QHash>
#include <QString>

/// The keys of a desktop entry's main group, with their values.
QHash<QString, QString> parseDesktopEntry(const QByteArray &text);
