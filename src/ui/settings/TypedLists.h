#pragma once

#include "base/Result.h"

#include <QStringList>

/// The folders of a text that has one a line, with "~" and "~/" expanded. A line that is then not absolute would
/// neither be scanned nor protect anything, so it fails the whole text, with a sentence for the user.
Result<QStringList> foldersIn(const QString &text, const QString &home);

/// The names of a text that separates them by commas.
QStringList namesIn(const QString &text);
