// Git, noting when it starts: it appends the monotonic clock's nanoseconds and its arguments to the file that
// NOTED_GIT_LOG names, then becomes the real Git. It adds one start of a small program, and nothing else.

#include <cstdlib>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (const char *log = std::getenv("NOTED_GIT_LOG")) {
        std::string line = std::to_string(now.tv_sec * 1'000'000'000LL + now.tv_nsec);
        for (int index = 1; index < argc; ++index)
            (line += ' ') += argv[index];
        line += '\n';
        const int file = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (file < 0 || write(file, line.data(), line.size()) != ssize_t(line.size()))
            return 127;
        close(file);
    }
    char git[] = REAL_GIT;
    argv[0] = git;
    execv(git, argv);
    return 127;
}
