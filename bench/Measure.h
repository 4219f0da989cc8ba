#pragma once

#include <QList>

#include <functional>

/// The median milliseconds of each piece of work. The pieces take turns, after one round of warming up, so that a
/// busy moment of the machine weighs on all of them alike.
QList<double> medianMilliseconds(const QList<std::function<void()>> &pieces, int rounds = 7);

/// Prints one line: both figures, their ratio, and whether the ratio stays within the bar.
void reportRatio(const char *what, double ours, double yardstick, double bar, const char *unit = "ms");
