#pragma once

#include <QList>

#include <functional>
#include <type_traits>

namespace Parallel {

/// Calls `body` once for each index below `count`, at most `limit` at a time, and returns when all are done.
/// The threads are its own, so loops may nest and bodies may block.
void forEach(qsizetype count, int limit, const std::function<void(qsizetype)> &body);

/// Runs all jobs at the same time and returns when all are done.
void run(const QList<std::function<void()>> &jobs);

/// `transform` of each item, in the items' order.
template<typename Item, typename Transform>
auto map(const QList<Item> &items, int limit, Transform transform)
{
    QList<std::invoke_result_t<Transform, const Item &>> results(items.size());
    auto *const slot = results.data();
    forEach(items.size(), limit, [&](qsizetype index) { slot[index] = transform(items[index]); });
    return results;
}

} // namespace Parallel
