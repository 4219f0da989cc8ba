// A process for tests to find, pause and end. Its arguments are steps, taken in order; then it waits for a signal.
//
//   port NUMBER   use this port in place of a free one
//   listen        listen on a loopback port
//   http          listen, and answer every connection as a web server
//   ignore-term   live through SIGTERM
//   close-on-term close the port on SIGTERM and live on
//   burn          keep a core busy
//   burn-on-usr1  start doing so on SIGUSR1
//   work PERCENT  keep about so much of a core busy
//   hold MB       keep so much memory
//   threads       start three idle threads
//   session       lead a session of its own
//   terminal      the same, with a terminal, as a login shell does
//   orphan        fork and let the parent exit
//   cd FOLDER     change the working folder
//   open FILE     hold the file open
//   map FILE      map the file into memory and close its descriptor
//   load LIBRARY  load the shared library
//   bind-socket PATH  listen on a unix socket bound at the path, from the working folder when relative
//   bind-socket-as-named PATH  the same, bound by the path as it is given, as a server that is told "./app.sock" does
//   watch PATH    watch the file or folder for changes
//   user ID       become that user and group, and end when it may not
//   undumpable    keep its memory and its folders in /proc from other processes of its user, as ssh-agent does
//   spawn PROGRAM start PROGRAM as a child, with the remaining arguments
//
// When it is ready it prints its pid and port. With "spawn", the child prints the next line.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

int listener = -1;
std::string held;
volatile std::sig_atomic_t isBurning = 0;

int listenOn(int port)
{
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    auto *const generic = reinterpret_cast<sockaddr *>(&address);
    if (bind(listener, generic, length) != 0 || listen(listener, 16) != 0
        || getsockname(listener, generic, &length) != 0)
        _exit(1);
    return ntohs(address.sin_port);
}

bool mapAndClose(const char *path)
{
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (file < 0 || fstat(file, &status) != 0)
        return false;
    const bool mapped =
        mmap(nullptr, std::max<size_t>(size_t(status.st_size), 1), PROT_READ, MAP_SHARED, file, 0) != MAP_FAILED;
    close(file);
    return mapped;
}

bool listenAt(const char *path, bool asNamed = false)
{
    sockaddr_un address{.sun_family = AF_UNIX};
    char folder[4096];
    const std::string name = path[0] == '/' || asNamed ? path : std::string(getcwd(folder, sizeof folder)) + '/' + path;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (name.size() >= sizeof address.sun_path || socket < 0)
        return false;
    name.copy(address.sun_path, name.size());
    return bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && listen(socket, 4) == 0;
}

void leadTerminal()
{
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (setsid() < 0 || unlockpt(terminal) != 0 || open(ptsname(terminal), O_RDWR | O_CLOEXEC) < 0)
        _exit(1);
}

void serve()
{
    constexpr std::string_view answer = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    for (int client; (client = accept(listener, nullptr, nullptr)) >= 0; close(client)) {
        char request[2048];
        if (read(client, request, sizeof request) > 0)
            send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
}

void work(int percent)
{
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const std::chrono::milliseconds busy(
            percent * (70 + Clock::now().time_since_epoch().count() / 3'000'000'000 % 7 * 10) / 100);
        for (const auto end = Clock::now() + busy; Clock::now() < end;) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100) - busy);
    }
}

} // namespace

int main(int, char **arguments)
{
    int port = 0;
    char **child = nullptr;
    for (char **argument = arguments + 1; *argument && !child; ++argument) {
        const std::string_view step = *argument;
        if (step == "port")
            port = std::atoi(*++argument);
        if (step == "work")
            std::thread(work, std::atoi(*++argument)).detach();
        if (step == "hold")
            held.assign(size_t(std::atoi(*++argument)) << 20, 'x');
        if (step == "listen" || step == "http")
            port = listenOn(port);
        if (step == "http")
            std::thread(serve).detach();
        if (step == "ignore-term")
            std::signal(SIGTERM, SIG_IGN);
        if (step == "close-on-term")
            std::signal(SIGTERM, [](int) { close(listener); });
        if (step == "burn")
            isBurning = 1;
        if (step == "burn-on-usr1")
            std::signal(SIGUSR1, [](int) { isBurning = 1; });
        for (int count = 0; step == "threads" && count < 3; ++count)
            std::thread(pause).detach();
        if (step == "session")
            setsid();
        if (step == "terminal")
            leadTerminal();
        if (step == "orphan" && fork() != 0)
            _exit(0);
        if (step == "cd" && chdir(*++argument) != 0)
            return 1;
        if (step == "open" && open(*++argument, O_RDONLY) < 0)
            return 1;
        if (step == "map" && !mapAndClose(*++argument))
            return 1;
        if (step == "load" && !dlopen(*++argument, RTLD_NOW))
            return 1;
        if (step == "bind-socket" && !listenAt(*++argument))
            return 1;
        if (step == "bind-socket-as-named" && !listenAt(*++argument, true))
            return 1;
        if (step == "watch") {
            const int watcher = inotify_init1(IN_CLOEXEC);
            if (watcher < 0 || inotify_add_watch(watcher, *++argument, IN_MODIFY | IN_CREATE | IN_DELETE) < 0)
                return 1;
        }
        if (step == "user") {
            const int id = std::atoi(*++argument);
            if (setgid(gid_t(id)) != 0 || setuid(uid_t(id)) != 0) {
                std::printf("0 0\n");
                return 1;
            }
        }
        if (step == "undumpable" && prctl(PR_SET_DUMPABLE, 0) != 0)
            return 1;
        if (step == "spawn")
            child = argument + 1;
    }

    std::printf("%d %d\n", getpid(), port);
    std::fflush(stdout);
    if (child && fork() == 0) {
        execv(child[0], child);
        _exit(1);
    }
    for (;;) {
        if (!isBurning)
            pause();
    }
}
