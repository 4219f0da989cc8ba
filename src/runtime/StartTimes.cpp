#include "runtime/StartTimes.h"

#include "base/Literals.h"

#include <QLocale>

namespace {

/// Both are cut to whole seconds, each by another program.
constexpr qint64 toleranceSeconds = 2;

} // namespace

std::optional<QDateTime> startDate(const QString &text, Qt::TimeSpec zone)
{
    const QStringList words = text.simplified().split(u' ');
    if (words.size() != 5)
        return std::nullopt;
    // Read apart, because a time that the local zone skips would not be read at all.
    const QDate day =
        QLocale::c().toDate(QStringList{words[0], words[1], words[2], words[4]}.join(u' '), u"ddd MMM d yyyy"_s);
    const QTime time = QTime::fromString(words[3], Qt::ISODate);
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime date(day, time, zone);
    return date.isValid() ? std::optional(date.toUTC()) : std::nullopt;
}

bool sameStart(const QString &recorded, const QString &lstart)
{
    if (recorded.simplified() == lstart.simplified())
        return true;
    const auto theirs = startDate(recorded, Qt::UTC);
    const auto ours = startDate(lstart, Qt::LocalTime);
    return theirs && ours && qAbs(theirs->secsTo(*ours)) < toleranceSeconds;
}
