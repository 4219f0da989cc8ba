#include "kit/Child.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"

#include <QDir>

#include <csignal>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

char stateOf(int pid)
{
    const QByteArray status = readFile(u"/proc/%1/stat"_s.arg(pid)).value_or("() X");
    return status.at(status.lastIndexOf(')') + 2);
}

QByteArray readLine(int descriptor)
{
    QByteArray line;
    pollfd waiting{descriptor, POLLIN, 0};
    for (char byte = 0; poll(&waiting, 1, 60'000) > 0 && read(descriptor, &byte, 1) == 1 && byte != '\n';)
        line += byte;
    return line;
}

/// Where the system keeps a small library that the test child does not load of itself.
QString systemLibrary()
{
    void *const library = dlopen("libz.so.1", RTLD_NOW);
    link_map *map = nullptr;
    EXPECT_TRUE(library && dlinfo(library, RTLD_DI_LINKMAP, &map) == 0);
    return map ? QString::fromLocal8Bit(map->l_name) : QString();
}

} // namespace

bool Child::Running::isAlive() const
{
    const char state = stateOf(pid);
    return state != 'X' && state != 'Z';
}

bool Child::Running::isStopped() const
{
    return stateOf(pid) == 'T';
}

QString Child::program(const QString &name)
{
    const QString path = Sandbox::root() + u"/bin/"_s + name;
    QDir().mkpath(QFileInfo(path).path());
    if (!QFile::exists(path))
        QFile::copy(QString::fromUtf8(TEST_CHILD), path);
    return path;
}

std::shared_ptr<Child> Child::reaching(const QString &name, const QString &step, const QString &path,
                                       const QString &then)
{
    QDir().mkpath(parentPath(path));
    if (step == u"map")
        writeFile(path, "mapped");
    if (step == u"load")
        EXPECT_TRUE(QFile::copy(systemLibrary(), path));
    if (step == u"watch")
        QDir().mkpath(path);
    const QStringList steps{u"orphan"_s, step, u"./"_s + lastPathComponent(path), u"cd"_s, then};
    return std::make_shared<Child>(name, parentPath(path), steps);
}

Child::Child(const QString &name, const QString &folder, const QStringList &steps)
{
    // A named pipe, because a pipe would end when the child exits, and an orphan outlives that.
    const QString ready = Sandbox::root() + u"/run/ready"_s;
    mkfifo(qPrintable(ready), 0600);
    const FileDescriptor lines(open(qPrintable(ready), O_RDWR | O_CLOEXEC));

    // Started without QProcess, whose start a thread sanitizer cannot follow.
    const QByteArray path = program(name).toLocal8Bit();
    QByteArrayList arguments{path};
    for (const QString &step : steps)
        arguments << step.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, encodedPath(folder).constData());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, QFile::encodeName(ready).constData(), O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(failed, 0) << name << ": " << std::strerror(failed);
    m_started = failed == 0 ? pid : 0;

    while (m_running.size() <= steps.count(u"spawn"_s)) {
        const QByteArrayList numbers = readLine(lines.get()).split(' ');
        m_running.append({numbers.value(0).toInt(), numbers.value(1).toInt()});
        EXPECT_GT(m_running.last().pid, 1) << name << " did not get ready";
        // A handle, so that the kill at the end cannot reach a later process with the same pid.
        m_handles.emplace_back(int(syscall(SYS_pidfd_open, m_running.last().pid, 0)));
    }
    QFile::remove(ready);
}

Child::~Child()
{
    for (const FileDescriptor &handle : m_handles)
        syscall(SYS_pidfd_send_signal, handle.get(), SIGKILL, nullptr, 0);
    if (m_started > 0)
        waitpid(m_started, nullptr, 0);
}
