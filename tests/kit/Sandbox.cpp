#include "kit/Sandbox.h"

#include "base/Files.h"
#include "base/Shell.h"

#include <QDir>
#include <QProcessEnvironment>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool ownsProcesses = false;
QString currentRoot;
/// The machine's own process list, which the tests' own covers.
int outerProcesses = -1;
QString topFolder;
/// Where the machine's process list is mounted, once a test asked for it.
QString machineProcesses;
/// Leads to the launcher, which stays in the machine's PID and mount namespaces.
int launcher = -1;

bool writeTo(const char *path, const QByteArray &text)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(text) == text.size();
}

bool unshareNamespaces()
{
    if (unshare(CLONE_NEWPID | CLONE_NEWNS) == 0)
        return true;
    const auto sameID = [](unsigned id) { return QByteArray::number(id) + ' ' + QByteArray::number(id) + " 1"; };
    const QByteArray user = sameID(getuid());
    const QByteArray group = sameID(getgid());
    return unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNS) == 0 && writeTo("/proc/self/uid_map", user)
        && writeTo("/proc/self/setgroups", "deny") && writeTo("/proc/self/gid_map", group);
}

/// Returns in a child. The parent collects whatever ends below it, and exits as that child does.
void continueInChild()
{
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        return;
    }
    int status = 1 << 8;
    for (pid_t ended = 0; ended != child && ended >= 0;)
        ended = wait(&status);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

bool mountOwnProcessList()
{
    outerProcesses = open("/proc", O_PATH | O_DIRECTORY | O_CLOEXEC);
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0;
}

/// There is no way back out of a half-made namespace, so a child tries first.
bool namespacesWork()
{
    const pid_t trial = fork();
    if (trial == 0) {
        if (!unshareNamespaces())
            _exit(1);
        continueInChild();
        _exit(mountOwnProcessList() ? 0 : 1);
    }
    int status = 1;
    waitpid(trial, &status, 0);
    return status == 0;
}

/// Starts what a test asks for, one program at a time, and answers with its wait status. A request is the folder, the
/// number of arguments, the arguments and the environment, each ended by a zero byte, with the descriptors of the
/// program's input, output and error output.
[[noreturn]] void launchOnRequest(int requests)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::vector<char> request(size_t(1) << 20);
    for (;;) {
        int descriptors[3];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof descriptors)];
        iovec part{request.data(), request.size() - 1};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = recvmsg(requests, &message, MSG_CMSG_CLOEXEC);
        const cmsghdr *const header = CMSG_FIRSTHDR(&message);
        if (size <= 0 || !header || header->cmsg_type != SCM_RIGHTS || header->cmsg_len != CMSG_LEN(sizeof descriptors))
            _exit(0);
        std::memcpy(descriptors, CMSG_DATA(header), sizeof descriptors);
        request[size_t(size)] = 0;
        std::vector<char *> words;
        for (char *word = request.data(); word < request.data() + size; word += std::strlen(word) + 1)
            words.push_back(word);
        int status = 127 << 8;
        const size_t count = words.size() > 1 ? std::strtoul(words[1], nullptr, 10) : 0;
        if (count > 0 && words.size() >= count + 2) {
            std::vector<char *> arguments(words.begin() + 2, words.begin() + 2 + ptrdiff_t(count));
            std::vector<char *> environment(words.begin() + 2 + ptrdiff_t(count), words.end());
            arguments.push_back(nullptr);
            environment.push_back(nullptr);
            const pid_t child = fork();
            if (child == 0) {
                for (int number = 0; number < 3; ++number)
                    dup2(descriptors[number], number);
                if (chdir(words[0]) == 0)
                    execve(arguments[0], arguments.data(), environment.data());
                _exit(127);
            }
            if (child > 0)
                waitpid(child, &status, 0);
        }
        for (const int descriptor : descriptors)
            close(descriptor);
        if (send(requests, &status, sizeof status, MSG_NOSIGNAL) != sizeof status)
            _exit(0);
    }
}

void startLauncher()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        launchOnRequest(ends[1]);
    }
    close(ends[1]);
    if (child > 0)
        launcher = ends[0];
    else
        close(ends[0]);
}

bool enterPidNamespace()
{
    if (!namespacesWork())
        return false;
    startLauncher();
    if (!unshareNamespaces())
        return false;
    continueInChild();
    if (!mountOwnProcessList())
        _exit(1);
    // Pid 1 stays behind to adopt orphans. When it exits, the kernel ends all that the tests left running.
    continueInChild();
    return true;
}

void moveInto(const QString &root)
{
    currentRoot = root;
    const std::pair<const char *, QString> folders[] = {
        {"HOME", u"/home"_s},
        {"TMPDIR", u"/tmp"_s},
        {"XDG_RUNTIME_DIR", u"/run"_s},
        {"XDG_CACHE_HOME", u"/home/.cache"_s},
        {"XDG_CONFIG_HOME", u"/home/.config"_s},
        {"XDG_DATA_HOME", u"/home/.local/share"_s},
        {"XDG_STATE_HOME", u"/home/.local/state"_s},
    };
    for (const auto &[variable, folder] : folders) {
        qputenv(variable, QFile::encodeName(root + folder));
        if (!folder.contains(u"/."))
            QDir().mkpath(root + folder);
    }
    QFile::setPermissions(root + u"/run"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("DOCKER_HOST", QFile::encodeName(u"unix://"_s + root + u"/run/docker.sock"_s));
    qputenv("DBUS_SESSION_BUS_ADDRESS", QFile::encodeName(u"unix:path="_s + root + u"/run/bus"_s));
    QDir::setCurrent(root);
}

class FreshFolders : public testing::EmptyTestEventListener
{
public:
    explicit FreshFolders(QString parent) : m_parent(std::move(parent)) {}

    void OnTestStart(const testing::TestInfo &) override { moveInto(m_parent + u'/' + QString::number(++m_count)); }

private:
    QString m_parent;
    int m_count = 0;
};

} // namespace

/// What a thread sanitizer is not to report: what happens under locks that it cannot see. glibc guards its copy of the
/// time zone with a lock of its own (the copy is made with strdup and dropped in tzset), and Qt, not built for the
/// sanitizer, guards its event queues with its own.
extern "C" const char *__tsan_default_suppressions()
{
    return "race:tzset_internal\nrace:^strdup$\ncalled_from_lib:libQt6Core.so.6\n";
}

Sandbox::Sandbox(int &argc, char **argv)
{
    ownsProcesses = enterPidNamespace();
    testing::InitGoogleMock(&argc, argv);

    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "TERMINAL", "DOCKER_CONTEXT", "TESSARUNE_SUPPORT_DIR",
                                 "GIT_DIR", "GIT_WORK_TREE", "GIT_INDEX_FILE", "GH_TOKEN", "GITHUB_TOKEN"})
        qunsetenv(variable);
    qputenv("GIT_CONFIG_NOSYSTEM", "1");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");

    m_folder.emplace(QDir::tempPath() + u"/tessarune-XXXXXX"_s);
    if (!m_folder->isValid())
        qFatal("No folder for the tests: %s", qPrintable(m_folder->errorString()));
    const QString parent = QDir(m_folder->path()).canonicalPath();
    topFolder = parent;
    moveInto(parent + u"/0"_s);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshFolders(parent));
}

Sandbox::~Sandbox()
{
    if (!machineProcesses.isEmpty())
        umount2(QFile::encodeName(machineProcesses).constData(), MNT_DETACH);
    // Qt cannot name a file whose name is not valid UTF-8, and would leave it behind. Whatever is still mounted in
    // the folder stays untouched.
    if (m_folder && m_folder->isValid())
        std::ignore = Shell::run(u"/bin/rm"_s, {u"-rf"_s, u"--one-file-system"_s, m_folder->path()}, 120s);
}

QString Sandbox::root()
{
    return currentRoot;
}

bool Sandbox::hasOwnProcesses()
{
    return ownsProcesses;
}

bool Sandbox::canBecome(int user)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(setgid(gid_t(user)) == 0 && setuid(uid_t(user)) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QString Sandbox::machineProcessList()
{
    if (!ownsProcesses || outerProcesses < 0)
        return u"/proc"_s;
    if (machineProcesses.isEmpty()) {
        const QString folder = topFolder + u"/machine-processes"_s;
        QDir().mkpath(folder);
        const QByteArray source = "/proc/self/fd/" + QByteArray::number(outerProcesses);
        if (mount(source.constData(), QFile::encodeName(folder).constData(), nullptr, MS_BIND, nullptr) == 0)
            machineProcesses = folder;
    }
    return machineProcesses;
}

ShellOutcome Sandbox::runOnMachine(const QString &executable, const QStringList &arguments,
                                   std::chrono::milliseconds timeout, const ShellOptions &options)
{
    if (!ownsProcesses || launcher < 0)
        return Shell::run(executable, arguments, timeout, options);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, value] : options.environment.asKeyValueRange()) {
        if (value)
            environment.insert(name, *value);
        else
            environment.remove(name);
    }
    const QString folder = options.currentDirectory.isEmpty() ? QDir::currentPath() : options.currentDirectory;
    QByteArray request = QFile::encodeName(folder) + '\0' + QByteArray::number(arguments.size() + 1) + '\0'
        + QFile::encodeName(executable) + '\0';
    for (const QString &word : arguments + environment.toStringList())
        request += word.toUtf8() + '\0';

    const QString output = root() + u"/machine-run.out"_s;
    const QString errors = root() + u"/machine-run.err"_s;
    const int descriptors[3] = {
        open("/dev/null", O_RDONLY | O_CLOEXEC),
        open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600),
        open(QFile::encodeName(errors).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof descriptors)] = {};
    iovec part{request.data(), size_t(request.size())};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr *const header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof descriptors);
    std::memcpy(CMSG_DATA(header), descriptors, sizeof descriptors);
    const bool isSent = sendmsg(launcher, &message, MSG_NOSIGNAL) == request.size();
    for (const int descriptor : descriptors)
        close(descriptor);
    if (!isSent)
        return Failure{ShellError{u"The launcher did not take the request."_s}};

    pollfd answer{launcher, POLLIN, 0};
    int status = 0;
    if (poll(&answer, 1, int(timeout.count())) != 1 || recv(launcher, &status, sizeof status, 0) != sizeof status)
        return Failure{ShellError{u"%1 did not end in time."_s.arg(executable)}};
    return ShellResult{.standardOutput = readFile(output).value_or(""),
                       .standardError = readFile(errors).value_or(""),
                       .exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}
