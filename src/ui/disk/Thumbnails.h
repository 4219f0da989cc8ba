#pragma once

#include <QImage>

/// A small picture of the file: an image scaled down, or else what the desktop keeps for it in `desktopCache`. Null
/// when there is none. It blocks, and takes a bounded amount of memory whatever the file claims to hold.
QImage readThumbnail(const QString &path, const QString &desktopCache);
