#pragma once

#include <QList>

#include <algorithm>
#include <functional>
#include <type_traits>

template<typename Item>
QList<Item> sortedUnique(QList<Item> items)
{
    std::ranges::sort(items);
    items.erase(std::ranges::unique(items).begin(), items.end());
    return items;
}

/// The first of each group of equal items, in their order. For short lists.
template<typename Item>
QList<Item> withoutRepeats(const QList<Item> &items)
{
    QList<Item> firsts;
    for (const Item &item : items) {
        if (!firsts.contains(item))
            firsts << item;
    }
    return firsts;
}

// Each of these takes a function or a pointer to a member.

template<typename Item, typename Predicate>
QList<Item> filtered(const QList<Item> &items, Predicate keep)
{
    QList<Item> kept;
    for (const Item &item : items) {
        if (std::invoke(keep, item))
            kept << item;
    }
    return kept;
}

template<typename Item, typename Transform>
auto mapped(const QList<Item> &items, Transform transform)
{
    QList<std::remove_cvref_t<std::invoke_result_t<Transform, const Item &>>> results;
    results.reserve(items.size());
    for (const Item &item : items)
        results.append(std::invoke(transform, item));
    return results;
}

template<typename Item, typename Measure>
auto summed(const QList<Item> &items, Measure measure)
{
    std::remove_cvref_t<std::invoke_result_t<Measure, const Item &>> sum{};
    for (const Item &item : items)
        sum += std::invoke(measure, item);
    return sum;
}

/// The first item whose `key` equals `value`, or null. The pointer lives as long as the list is unchanged.
template<typename Item, typename Key, typename Value>
const Item *findBy(const QList<Item> &items, Key key, const Value &value)
{
    const auto found = std::ranges::find_if(items, [&](const Item &item) { return std::invoke(key, item) == value; });
    return found == items.end() ? nullptr : &*found;
}

template<typename Item, typename Key, typename Value>
const Item *findBy(const QList<Item> &&items, Key key, const Value &value) = delete;
