#include "base/Shell.h"

#include "base/FileDescriptor.h"
#include "base/Files.h"
#include "base/Literals.h"
#include "base/Log.h"
#include "base/Paths.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

constexpr auto graceAfterSignal = 2s;
/// How soon we notice that a program has ended while something it started keeps its pipes open.
constexpr auto exitCheckInterval = 20ms;

struct Pipe {
    Pipe()
    {
        int ends[2] = {-1, -1};
#ifdef Q_OS_LINUX
        const bool opened = ::pipe2(ends, O_CLOEXEC) == 0;
#else
        const bool opened = ::pipe(ends) == 0;
        for (const int end : ends)
            ::fcntl(end, F_SETFD, FD_CLOEXEC);
#endif
        if (opened)
            ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
        reader = FileDescriptor(ends[0]);
        writer = FileDescriptor(ends[1]);
    }

    /// Takes what is waiting, up to more than a pipe can hold, so that a flood cannot keep us here.
    void drain()
    {
        char buffer[65536];
        for (int reads = 0; reader && reads < 32; ++reads) {
            const ssize_t count = ::read(reader.get(), buffer, sizeof buffer);
            if (count > 0)
                bytes.append(buffer, count);
            else if (count < 0 && errno == EAGAIN)
                return;
            else if (count == 0 || errno != EINTR)
                reader.close();
        }
    }

    FileDescriptor reader;
    FileDescriptor writer;
    QByteArray bytes;
};

QByteArrayList environmentWith(const ShellOptions &options)
{
    QByteArrayList entries;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        if (!options.environment.contains(QString::fromUtf8(text.left(text.indexOf('=')))))
            entries << text;
    }
    for (const auto &[name, value] : options.environment.asKeyValueRange()) {
        if (value)
            entries << name.toUtf8() + '=' + value->toUtf8();
    }
    return entries;
}

std::vector<char *> pointersTo(QByteArrayList &texts)
{
    std::vector<char *> pointers;
    for (QByteArray &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

Result<pid_t> spawn(const QStringList &command, const ShellOptions &options, const Pipe &output, const Pipe &errors)
{
    if (!command.first().startsWith(u'/'))
        return Failure{u"not an absolute path"_s};
    if (!output.writer || !errors.writer)
        return Failure{errorText(EMFILE)};

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    const auto release = qScopeGuard([&] {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    });

    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output.writer.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors.writer.get(), STDERR_FILENO);
    const QByteArray folder = encodedPath(options.currentDirectory);
    if (!folder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());

    // A session of its own: no terminal to prompt on, and one group to signal at the time-out.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    QByteArrayList words;
    for (const QString &word : command)
        words << encodedPath(word);
    QByteArrayList environment = environmentWith(options);
    const auto arguments = pointersTo(words);
    pid_t pid = 0;
    if (const int failure =
            posix_spawn(&pid, arguments[0], &actions, &attributes, arguments.data(), pointersTo(environment).data()))
        return Failure{errorText(failure)};
    return pid;
}

std::optional<int> exitCodeIfEnded(pid_t pid)
{
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == 0)
        return std::nullopt;
    if (ended < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<int> waitForExit(pid_t pid, QDeadlineTimer deadline)
{
    for (std::chrono::microseconds pause = 50us;; pause = std::min<decltype(pause)>(pause * 2, exitCheckInterval)) {
        const auto exitCode = exitCodeIfEnded(pid);
        if (exitCode || deadline.hasExpired())
            return exitCode;
        std::this_thread::sleep_for(pause);
    }
}

/// Reads both pipes until the program ends. Nothing when it runs out of time or prints without end.
std::optional<int> collect(pid_t pid, Pipe &output, Pipe &errors, QDeadlineTimer deadline)
{
    while (output.reader || errors.reader) {
        pollfd waiting[] = {{output.reader.get(), POLLIN, 0}, {errors.reader.get(), POLLIN, 0}};
        ::poll(waiting, 2, int(exitCheckInterval.count()));
        // Asked before reading: all that an ended program wrote is in the pipes by then.
        const auto exitCode = exitCodeIfEnded(pid);
        output.drain();
        errors.drain();
        if (exitCode || deadline.hasExpired() || output.bytes.size() + errors.bytes.size() > Shell::longestOutput)
            return exitCode;
    }
    return waitForExit(pid, deadline);
}

void end(pid_t pid, const QString &executable)
{
    for (const int signal : {SIGTERM, SIGKILL}) {
        ::kill(-pid, signal);
        if (waitForExit(pid, QDeadlineTimer(graceAfterSignal)))
            return;
    }
    Log::warn(u"%1 (pid %2) is still alive after it was killed"_s.arg(executable, QString::number(pid)));
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

} // namespace

QString ShellResult::complaint() const
{
    return QString::fromUtf8(standardError).split(u'\n', Qt::SkipEmptyParts).value(0, u"exit %1"_s.arg(exitCode));
}

ShellOutcome Shell::run(const QString &executable, const QStringList &arguments, std::chrono::milliseconds timeout,
                        const ShellOptions &options)
{
    Pipe output;
    Pipe errors;
    const auto pid = spawn(QStringList{executable} + arguments, options, output, errors);
    if (!pid)
        return Failure{ShellError{u"%1 could not be started: %2"_s.arg(executable, pid.error())}};
    output.writer.close();
    errors.writer.close();

    const QDeadlineTimer deadline(timeout);
    if (const auto exitCode = collect(*pid, output, errors, deadline))
        return ShellResult{std::move(output.bytes), std::move(errors.bytes), *exitCode};

    const bool timedOut = deadline.hasExpired();
    end(*pid, executable);
    if (!timedOut)
        return Failure{ShellError{u"%1 printed more than %2 MiB, so its output was cut off and not used"_s.arg(
            executable, QString::number(Shell::longestOutput >> 20))}};
    const QString seconds = QString::number(double(timeout.count()) / 1000);
    const QString complaint = u"%1 did not finish within %2 s"_s.arg(executable, seconds);
    // A program that hangs says something about the machine, so the log keeps every one, not just the stubborn.
    Log::warn(complaint + u", so it was ended"_s);
    return Failure{ShellError{complaint, ShellTimeout{executable, arguments, timeout}}};
}

std::optional<QByteArray> Shell::outputOf(const ShellOutcome &outcome)
{
    return outcome && outcome->exitCode == 0 ? std::optional(outcome->standardOutput) : std::nullopt;
}

std::optional<QString> Shell::firstExecutable(const QStringList &paths)
{
    const auto found = std::ranges::find_if(paths, [](const QString &path) {
        const QFileInfo file(path);
        return file.isFile() && file.isExecutable();
    });
    return found == paths.end() ? std::nullopt : std::optional(*found);
}
