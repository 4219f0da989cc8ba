#include "Measure.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

QList<double> medianMilliseconds(const QList<std::function<void()>> &pieces, int rounds)
{
    for (const auto &piece : pieces)
        piece();

    QList<QList<double>> samples(pieces.size());
    for (int round = 0; round < rounds; ++round) {
        for (qsizetype index = 0; index < pieces.size(); ++index) {
            QElapsedTimer timer;
            timer.start();
            pieces[index]();
            samples[index] << double(timer.nsecsElapsed()) / 1e6;
        }
    }

    QList<double> medians;
    for (const auto &times : samples)
        medians << median(times);
    return medians;
}

double median(QList<double> samples)
{
    std::ranges::sort(samples);
    return samples[samples.size() / 2];
}

void reportRatio(const char *what, double ours, double yardstick, double bar, const char *unit)
{
    const double ratio = ours / yardstick;
    std::printf("%-62s %9.2f / %9.2f %-3s = %5.2f  (bar %.2f, %s)\n", what, ours, yardstick, unit, ratio, bar,
                ratio <= bar ? "met" : "MISSED");
    std::fflush(stdout);
}

void reportSpread(const char *what, QList<double> samples, double yardstick, const char *unit)
{
    std::ranges::sort(samples);
    const double least = samples.first();
    const double middle = samples[samples.size() / 2];
    const double most = samples.last();
    std::printf("%-66s %6.2f / %6.2f / %6.2f %-2s = %5.2f / %5.2f / %5.2f of %.2f\n", what, least, middle, most, unit,
                least / yardstick, middle / yardstick, most / yardstick, yardstick);
    std::fflush(stdout);
}
