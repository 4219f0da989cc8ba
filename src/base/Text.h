#pragma once

#include <QStringList>

/// Orders names as people expect, in every locale: case aside, and "app2" before "app10". Zero only for equal texts.
int naturalCompare(QStringView left, QStringView right);

inline bool naturalLess(const QString &left, const QString &right)
{
    return naturalCompare(left, right) < 0;
}

/// "1 file", "2 files". Give `plural` where adding an "s" does not make it.
QString counted(qint64 count, const QString &singular, const QString &plural = {});

/// The parts that are not empty, joined.
QString joinedNonEmpty(QStringList parts, QStringView separator);

/// Facts on one line: "merged · idle 3d". Empty ones are left out.
QString dotted(const QStringList &facts);

/// A number with so many decimals and a point, whatever the locale. It rounds as printf does.
QString withDecimals(double value, int decimals);

/// The first `count` characters as a reader counts them: no accent or emoji is cut in two.
QString firstCharacters(const QString &text, qsizetype count);

/// Whether the text is exactly `length` hexadecimal digits.
bool isHexadecimal(QStringView text, qsizetype length);
