#include "cleanup/SmartScanHistory.h"

#include "base/Json.h"

std::optional<SmartScanHistory> SmartScanHistory::decode(const QByteArray &bytes)
{
    return decodeJson(bytes, [](JsonReader &reader) {
        return SmartScanHistory{
            .lastScanAt = reader.optionalReferenceTime(u"lastScanAt"),
            .lastCleanAt = reader.optionalReferenceTime(u"lastCleanAt"),
            .lastFreedBytes = reader.required<quint64>(u"lastFreedBytes"),
            .totalFreedBytes = reader.required<quint64>(u"totalFreedBytes"),
        };
    });
}

QByteArray SmartScanHistory::encode() const
{
    QJsonObject object;
    if (lastScanAt)
        object[u"lastScanAt"] = referenceSeconds(*lastScanAt);
    if (lastCleanAt)
        object[u"lastCleanAt"] = referenceSeconds(*lastCleanAt);
    object[u"lastFreedBytes"] = jsonBytes(lastFreedBytes);
    object[u"totalFreedBytes"] = jsonBytes(totalFreedBytes);
    return compactJson(object);
}
