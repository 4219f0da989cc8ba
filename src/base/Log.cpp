#include "base/Log.h"

#include "base/FileDescriptor.h"
#include "base/Files.h"
#include "base/Literals.h"
#include "base/Locked.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <syslog.h>

namespace {

constexpr qint64 rotationBytes = 2'000'000;

struct Session {
    FileDescriptor file;
    QString marker;
};

Locked<Session> &session()
{
    // Never destroyed: a worker may still log while the program exits.
    static auto *const instance = new Locked<Session>;
    return *instance;
}

void append(int priority, QString message)
{
    // A line break in a path or branch name must not pass for a line of ours.
    message.replace(u'\n', u"\\n"_s).replace(u'\r', u"\\r"_s);
    session().with([&](const Session &current) {
        if (!current.file)
            return;
        const QString stamp = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz");
        const QByteArray line = (stamp + u' ' + message + u'\n').toUtf8();
        [[maybe_unused]] const auto written = ::write(current.file.get(), line.constData(), size_t(line.size()));
        ::syslog(priority, "%s", qUtf8Printable(message));
    });
}

} // namespace

QString Log::fileURL(const QString &folder)
{
    return folder + u"/Tessarune.log"_s;
}

void Log::start(const QString &folder)
{
    QDir().mkpath(folder);
    const QString markerName = u"session.active"_s;
    const QString marker = folder + u'/' + markerName;
    const bool endedBadly = entryExists(marker);

    const QByteArray path = QFile::encodeName(fileURL(folder));
    if (QFileInfo(fileURL(folder)).size() > rotationBytes)
        std::rename(path.constData(), QFile::encodeName(folder + u"/Tessarune.previous.log"_s).constData());
    session().with([&](Session &current) {
        current = {FileDescriptor(::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)), marker};
    });

    const QString pid = QString::number(QCoreApplication::applicationPid());
    info(u"session started (pid %1)"_s.arg(pid));
    if (endedBadly)
        append(LOG_WARNING, u"WARNING: previous session did not exit cleanly (crash or force quit)"_s);
    for (const QString &name : removeInterruptedWrites(folder, {markerName}))
        info(u"removed %1, which a save that was cut short left behind"_s.arg(name));
    if (const auto marked = writeFileAtomically(marker, pid.toLatin1()); !marked)
        warn(u"could not mark the session as running: "_s + marked.error());
}

void Log::shutdownCleanly()
{
    info(u"session ended cleanly"_s);
    session().with([](Session &current) {
        if (!current.marker.isEmpty())
            QFile::remove(current.marker);
        current = {};
    });
}

void Log::info(const QString &message)
{
    append(LOG_INFO, message);
}

void Log::warn(const QString &message)
{
    append(LOG_ERR, u"WARN: "_s + message);
}

void Log::error(const QString &message)
{
    append(LOG_ERR, u"ERROR: "_s + message);
}
