#pragma once

#include "base/Result.h"

#include <QObject>

#include <functional>

/// Starts a downloaded executable once in its query-server mode, which needs no display, and asks it to introduce
/// itself. `done` is called once, with a failure unless it answered as `version`; not at all when `context` goes
/// first.
void checkThatItStarts(const QString &executable, const QString &version, QObject *context,
                       std::function<void(const Result<> &)> done);
