#pragma once

#include <QString>

/// A size as the Worktrees and Smart Scan pages show it. Where the shared formatter would round a few kilobytes down to
/// "0 MB", which reads as though there were nothing, it says "under 1 MB".
QString readableSize(quint64 bytes);
