#pragma once

#include <QByteArray>

#include <ctime>

/// Puts the program into another time zone, such as "EET-2", for as long as it lives.
class TimeZone
{
public:
    explicit TimeZone(const QByteArray &zone) { change(zone); }
    ~TimeZone() { change(m_before); }
    Q_DISABLE_COPY_MOVE(TimeZone)

private:
    static void change(const QByteArray &zone)
    {
        zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
        tzset();
    }

    QByteArray m_before = qgetenv("TZ");
};
