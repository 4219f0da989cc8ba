#include "base/Json.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 referenceMilliseconds = 978'307'200'000;
/// Tens of thousands of years: far beyond any real time, and well inside what QDateTime holds.
constexpr double farthestSeconds = 1e12;

template<typename Integer>
bool readInteger(const QJsonValue &json, Integer &value)
{
    // toInteger() answers with its default for anything that is not a whole number in range.
    const qint64 number = json.toInteger(0);
    if (number != json.toInteger(1) || !std::in_range<Integer>(number))
        return false;
    value = Integer(number);
    return true;
}

} // namespace

std::optional<QJsonObject> parseJsonObject(const QByteArray &bytes)
{
    const auto document = QJsonDocument::fromJson(bytes);
    return document.isObject() ? std::optional(document.object()) : std::nullopt;
}

QByteArray compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonValue jsonBytes(quint64 bytes)
{
    return qint64(std::min<quint64>(bytes, std::numeric_limits<qint64>::max()));
}

QString isoText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

std::optional<QDateTime> timeFromIsoText(const QString &text)
{
    const auto time = QDateTime::fromString(text, Qt::ISODate);
    return time.isValid() ? std::optional(time.toUTC()) : std::nullopt;
}

double referenceSeconds(const QDateTime &time)
{
    return double(time.toMSecsSinceEpoch() - referenceMilliseconds) / 1000;
}

std::optional<QDateTime> timeFromReferenceSeconds(double seconds)
{
    if (!(std::abs(seconds) < farthestSeconds))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000) + referenceMilliseconds, Qt::UTC);
}

std::optional<QDateTime> JsonReader::optionalReferenceTime(QStringView key)
{
    const auto seconds = optional<double>(key);
    return seconds ? std::optional(present(timeFromReferenceSeconds(*seconds))) : std::nullopt;
}

bool JsonReader::read(const QJsonValue &json, QString &value)
{
    value = json.toString();
    return json.isString();
}

bool JsonReader::read(const QJsonValue &json, bool &value)
{
    value = json.toBool();
    return json.isBool();
}

bool JsonReader::read(const QJsonValue &json, double &value)
{
    value = json.toDouble();
    return json.isDouble();
}

bool JsonReader::read(const QJsonValue &json, int &value)
{
    return readInteger(json, value);
}

bool JsonReader::read(const QJsonValue &json, qint64 &value)
{
    return readInteger(json, value);
}

bool JsonReader::read(const QJsonValue &json, quint64 &value)
{
    return readInteger(json, value);
}

bool JsonReader::read(const QJsonValue &json, QDateTime &value)
{
    value = timeFromIsoText(json.toString()).value_or(QDateTime());
    return value.isValid();
}

bool JsonReader::read(const QJsonValue &json, QStringList &value)
{
    for (const QJsonValue element : json.toArray()) {
        if (!element.isString())
            return false;
        value << element.toString();
    }
    return json.isArray();
}

bool JsonReader::read(const QJsonValue &json, QJsonArray &value)
{
    value = json.toArray();
    return json.isArray();
}

bool JsonReader::read(const QJsonValue &json, QJsonObject &value)
{
    value = json.toObject();
    return json.isObject();
}
