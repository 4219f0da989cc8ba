#pragma once

#include "base/Json.h"
#include "kit/Sandbox.h"

#include <QJsonDocument>

inline void PrintTo(const QJsonValue &value, std::ostream *out)
{
    *out << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).sliced(1).constData();
}

inline void PrintTo(const QJsonObject &object, std::ostream *out)
{
    PrintTo(QJsonValue(object), out);
}

/// An expected object names only the members that matter. An expected array is the whole array.
inline bool fits(const QJsonValue &actual, const QJsonValue &expected)
{
    if (actual.isObject() && expected.isObject()) {
        return std::ranges::all_of(expected.toObject().keys(),
                                   [&](const QString &key) { return fits(actual[key], expected[key]); });
    }
    if (actual.isArray() && expected.isArray()) {
        const QJsonArray elements = actual.toArray();
        const QJsonArray wanted = expected.toArray();
        return std::equal(elements.begin(), elements.end(), wanted.begin(), wanted.end(), fits);
    }
    return actual == expected;
}

/// Matches a JSON object that has at least what the text has.
MATCHER_P(Has, text, "")
{
    return fits(arg, parseJsonObject(QString(text).toUtf8()).value());
}
