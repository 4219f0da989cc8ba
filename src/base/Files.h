#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

/// The whole of a regular file, or nothing when it is missing, unreadable, something else or larger than `limit`.
std::optional<QByteArray> readFile(const QString &path, qint64 limit = qint64(64) << 20);

/// Replaces the file in one step, creating its folder when needed. Whoever reads it, at any moment and after any
/// crash, finds the old contents or the new; several processes may write it at once.
Result<> writeFileAtomically(const QString &path, const QByteArray &contents);

/// Adds the bytes at the end of the file, which is made when it is missing. A write that fails leaves the file as it
/// was, and says the system's reason.
Result<> appendToFile(const QString &path, const QByteArray &bytes);
/// Writes all of the bytes, or says the system's reason why not.
Result<> writeAll(int descriptor, QByteArrayView bytes);

/// Removes from the folder what writes to the files whose names match `targets` (wildcards, such as "*.json") left
/// behind when they were cut short, by a kill or a crash: the temporary files that `writeFileAtomically` names
/// ".NAME.saving-XXXXXX". A write still under way keeps its own, and a file of any other name stays. Gives the names
/// removed.
QStringList removeInterruptedWrites(const QString &folder, const QStringList &targets);

/// Whether anything is at the path, a dangling link included.
bool entryExists(const QString &path);
/// Whether a folder is at the path, or a link to one.
bool folderExists(const QString &path);

/// The system's sentence for an error number.
QString errorText(int number);
