#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <optional>
#include <type_traits>
#include <utility>

/// The object that the bytes hold, or nothing for anything else.
std::optional<QJsonObject> parseJsonObject(const QByteArray &bytes);

QByteArray compactJson(const QJsonObject &object);

/// A byte count as a JSON number.
QJsonValue jsonBytes(quint64 bytes);

/// "2026-01-05T09:30:00Z".
QString isoText(const QDateTime &time);
std::optional<QDateTime> timeFromIsoText(const QString &text);

/// Seconds since 2001-01-01 00:00 UTC, the form in which some of our files keep a time.
double referenceSeconds(const QDateTime &time);
std::optional<QDateTime> timeFromReferenceSeconds(double seconds);

/// Reads the keys of one object and remembers whether any was missing or of another type, so that a decoder is a
/// list of fields and one question at the end. Null counts as absent.
class JsonReader
{
public:
    explicit JsonReader(QJsonObject object) : m_object(std::move(object)) {}

    bool isValid() const { return m_isValid; }
    void invalidate() { m_isValid = false; }

    /// For QString, bool, double, integers, QStringList, QJsonArray and QJsonObject. A QDateTime is ISO 8601 text.
    template<typename Value>
    std::optional<Value> optional(QStringView key)
    {
        const QJsonValue json = m_object.value(key);
        if (json.isUndefined() || json.isNull())
            return std::nullopt;
        Value value{};
        if (read(json, value))
            return value;
        invalidate();
        return std::nullopt;
    }

    template<typename Value>
    Value required(QStringView key)
    {
        return present(optional<Value>(key));
    }

    /// A time kept as `referenceSeconds`.
    std::optional<QDateTime> optionalReferenceTime(QStringView key);
    QDateTime requiredReferenceTime(QStringView key) { return present(optionalReferenceTime(key)); }

    /// A nested object, read by `decode(JsonReader &)`.
    template<typename Decode, typename Value = std::invoke_result_t<Decode, JsonReader &>>
    std::optional<Value> optionalObject(QStringView key, Decode decode)
    {
        const auto object = optional<QJsonObject>(key);
        return object ? std::optional<Value>(nested(*object, decode)) : std::nullopt;
    }

    /// An array of objects, each read by `decode(JsonReader &)`.
    template<typename Decode, typename Value = std::invoke_result_t<Decode, JsonReader &>>
    QList<Value> requiredList(QStringView key, Decode decode)
    {
        QList<Value> values;
        for (const QJsonValue element : required<QJsonArray>(key)) {
            m_isValid &= element.isObject();
            values.append(nested(element.toObject(), decode));
        }
        return values;
    }

private:
    template<typename Value>
    Value present(std::optional<Value> value)
    {
        m_isValid &= value.has_value();
        return std::move(value).value_or(Value{});
    }

    template<typename Decode>
    auto nested(const QJsonObject &object, Decode decode)
    {
        JsonReader reader(object);
        auto value = decode(reader);
        m_isValid &= reader.isValid();
        return value;
    }

    static bool read(const QJsonValue &json, QString &value);
    static bool read(const QJsonValue &json, bool &value);
    static bool read(const QJsonValue &json, double &value);
    static bool read(const QJsonValue &json, int &value);
    static bool read(const QJsonValue &json, qint64 &value);
    static bool read(const QJsonValue &json, quint64 &value);
    static bool read(const QJsonValue &json, QDateTime &value);
    static bool read(const QJsonValue &json, QStringList &value);
    static bool read(const QJsonValue &json, QJsonArray &value);
    static bool read(const QJsonValue &json, QJsonObject &value);

    QJsonObject m_object;
    bool m_isValid = true;
};

/// Decodes a whole document with `decode(JsonReader &)`: all of it, or nothing.
template<typename Decode, typename Value = std::invoke_result_t<Decode, JsonReader &>>
std::optional<Value> decodeJson(const QByteArray &bytes, Decode decode)
{
    const auto object = parseJsonObject(bytes);
    if (!object)
        return std::nullopt;
    JsonReader reader(*object);
    Value value = decode(reader);
    return reader.isValid() ? std::optional<Value>(std::move(value)) : std::nullopt;
}
