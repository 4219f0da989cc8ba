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
    for (auto &times : samples) {
        std::ranges::sort(times);
        medians << times[times.size() / 2];
    }
    return medians;
}

void reportRatio(const char *what, double ours, double yardstick, double bar, const char *unit)
{
    const double ratio = ours / yardstick;
    std::printf("%-62s %9.2f / %9.2f %-3s = %5.2f  (bar %.2f, %s)\n", what, ours, yardstick, unit, ratio, bar,
                ratio <= bar ? "met" : "MISSED");
    std::fflush(stdout);
}
