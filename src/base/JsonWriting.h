#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <optional>

template<typename Item, typename Encode = std::identity>
QJsonArray jsonArray(const QList<Item> &items, Encode encode = {})
{
    QJsonArray array;
    for (const Item &item : items)
        array.append(std::invoke(encode, item));
    return array;
}

template<typename Value, typename Encode = std::identity>
QJsonValue jsonOrNull(const std::optional<Value> &value, Encode encode = {})
{
    return value ? QJsonValue(std::invoke(encode, *value)) : QJsonValue(QJsonValue::Null);
}

/// As the value of a key, nothing leaves the key out of its object.
template<typename Value, typename Encode = std::identity>
QJsonValue jsonOrLeftOut(const std::optional<Value> &value, Encode encode = {})
{
    return value ? QJsonValue(std::invoke(encode, *value)) : QJsonValue(QJsonValue::Undefined);
}
