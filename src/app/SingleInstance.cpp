#include "app/SingleInstance.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Log.h"

#include <QDeadlineTimer>
#include <QDir>

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

constexpr auto longestWait = 30s;
constexpr auto retryInterval = 50ms;
constexpr mode_t ownerOnly = 0600;

FileDescriptor opened(const QByteArray &path, int flags)
{
    return FileDescriptor(::open(path.constData(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, ownerOnly));
}

} // namespace

SingleInstance::SingleInstance(const QString &supportFolder)
    : m_pipePath(QFile::encodeName(supportFolder + u"/instance.pipe"_s))
{
    QDir().mkpath(supportFolder);
    m_lock = opened(QFile::encodeName(supportFolder + u"/instance.lock"_s), O_RDWR | O_CREAT);
}

SingleInstance::Claim SingleInstance::claim()
{
    for (const QDeadlineTimer deadline(longestWait); !deadline.hasExpired();) {
        // A folder that cannot be locked at all must not keep the application from starting.
        if (::flock(m_lock.get(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
            return Claim::granted;
        // A pipe opens for writing only while somebody reads it.
        if (const FileDescriptor pipe = opened(m_pipePath, O_WRONLY); pipe && knockAt(pipe.get()))
            return Claim::handedOver;
        std::this_thread::sleep_for(retryInterval);
    }
    return Claim::unanswered;
}

std::optional<Knocks> SingleInstance::listen(const std::function<void()> &onLaunch) const
{
    ::unlink(m_pipePath.constData());
    // Also open for writing, so that it does not read as ended when a caller leaves.
    FileDescriptor pipe =
        ::mkfifo(m_pipePath.constData(), ownerOnly) == 0 ? opened(m_pipePath, O_RDWR) : FileDescriptor();
    if (pipe)
        return std::make_optional<Knocks>(std::move(pipe), onLaunch);
    Log::warn(u"a second launch cannot bring up the window: "_s + errorText(errno));
    return std::nullopt;
}
