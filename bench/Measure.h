#pragma once

#include <QList>

#include <functional>

/// The median milliseconds of each piece of work. The pieces take turns, after one round of warming up, so that a
/// busy moment of the machine weighs on all of them alike.
QList<double> medianMilliseconds(const QList<std::function<void()>> &pieces, int rounds = 7);

/// Prints one line: both figures, their ratio, and whether the ratio stays within the bar.
void reportRatio(const char *what, double ours, double yardstick, double bar, const char *unit = "ms");

/// The middle of the samples, the upper one of the two for an even count.
double median(QList<double> samples);

/// Prints one line: the least, the median and the most of the samples, and each as a ratio to the yardstick.
void reportSpread(const char *what, QList<double> samples, double yardstick, const char *unit = "ms");
