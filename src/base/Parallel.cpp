#include "base/Parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void Parallel::forEach(qsizetype count, int limit, const std::function<void(qsizetype)> &body)
{
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        for (qsizetype index = next++; index < count; index = next++)
            body(index);
    };

    std::vector<std::thread> others;
    for (qsizetype started = 1; started < std::min<qsizetype>(count, limit); ++started)
        others.emplace_back(work);
    work();
    for (auto &thread : others)
        thread.join();
}

void Parallel::run(const QList<std::function<void()>> &jobs)
{
    forEach(jobs.size(), int(jobs.size()), [&](qsizetype index) { jobs[index](); });
}
