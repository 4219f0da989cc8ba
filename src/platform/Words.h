#pragma once

#include <QString>

/// A text for the screen with the Mac's words ("Finder", "macOS", "Mac", "⌘") swapped for this system's.
/// Give it our own literal, before anything of the user's is put in.
QString platformWords(QString literal);
