#pragma once

#include <QByteArray>
#include <QString>

/// Writes a file, with the folders above it, and gives its path.
QString writeFile(const QString &path, const QByteArray &contents = "text\n");

/// A scripted program: a shell script with this body, in the test's "bin" folder. Gives its path.
QString script(const QString &name, const QByteArray &body);
