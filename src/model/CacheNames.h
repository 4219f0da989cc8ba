#pragma once

#include <QSet>
#include <QString>

/// The folder names that may hold a generated cache. A name alone proves nothing about a folder's contents.
const QSet<QString> &cacheDirNames();

/// Those of them that hold installed dependencies rather than build output.
const QSet<QString> &dependencyDirNames();
