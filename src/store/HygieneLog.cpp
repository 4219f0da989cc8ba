#include "store/HygieneLog.h"

#include "base/Json.h"
#include "base/Literals.h"

namespace {

constexpr int keptDays = 90;
constexpr qsizetype weekLength = 7;
constexpr double minutesPerHour = 60;

void merge(HygieneDay &total, const HygieneDay &more)
{
    total.agentChatPeak = std::max(total.agentChatPeak, more.agentChatPeak);
    total.spawnPeak = std::max(total.spawnPeak, more.spawnPeak);
    total.runningPeak = std::max(total.runningPeak, more.runningPeak);
    total.staleCPUCoreMinutes += more.staleCPUCoreMinutes;
}

HygieneDay readDay(JsonReader &json)
{
    const HygieneDay entry{
        .day = QDate::fromString(json.required<QString>(u"day"), Qt::ISODate),
        .agentChatPeak = json.required<int>(u"agentChatPeak"),
        .spawnPeak = json.required<int>(u"spawnPeak"),
        .runningPeak = json.required<int>(u"runningPeak"),
        .staleCPUCoreMinutes = json.required<double>(u"staleCPUCoreMinutes"),
    };
    if (!entry.day.isValid())
        json.invalidate();
    return entry;
}

} // namespace

void HygieneLog::record(const HygieneDay &sample)
{
    const auto place = std::ranges::lower_bound(days, sample.day, std::less(), &HygieneDay::day);
    if (place != days.end() && place->day == sample.day)
        merge(*place, sample);
    else
        days.insert(place, sample);
    days.removeIf([&](const HygieneDay &entry) { return entry.day.daysTo(sample.day) >= keptDays; });
}

std::optional<HygieneWeek> HygieneLog::week() const
{
    if (days.isEmpty())
        return std::nullopt;
    HygieneDay total;
    for (const HygieneDay &entry : days.last(std::min(days.size(), weekLength)))
        merge(total, entry);
    return HygieneWeek{
        .chatPeak = total.agentChatPeak,
        .spawnPeak = total.spawnPeak,
        .runningPeak = total.runningPeak,
        .orphanedCPUHours = total.staleCPUCoreMinutes / minutesPerHour,
    };
}

std::optional<HygieneLog> HygieneLog::decode(const QByteArray &bytes)
{
    return decodeJson(bytes, [](JsonReader &json) { return HygieneLog{json.requiredList(u"days", readDay)}; });
}

QByteArray HygieneLog::encode() const
{
    QJsonArray entries;
    for (const HygieneDay &entry : days) {
        entries.append(QJsonObject{
            {u"day"_s, entry.day.toString(Qt::ISODate)},
            {u"agentChatPeak"_s, entry.agentChatPeak},
            {u"spawnPeak"_s, entry.spawnPeak},
            {u"runningPeak"_s, entry.runningPeak},
            {u"staleCPUCoreMinutes"_s, entry.staleCPUCoreMinutes},
        });
    }
    return compactJson({{u"days"_s, entries}});
}
