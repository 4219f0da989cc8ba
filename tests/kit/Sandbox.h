#pragma once

#include "base/Literals.h"
#include "base/Shell.h"

#include <QTemporaryDir>

#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

/// Keeps the tests off the machine they run on. The test program moves into a PID namespace of its own, where the
/// system allows one, and every test gets a new home, new XDG folders and a new temporary folder.
class Sandbox
{
public:
    /// Comes first in main(), before any thread exists.
    Sandbox(int &argc, char **argv);
    ~Sandbox();
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    /// The running test's folder, a canonical path. It holds "home" and "tmp".
    static QString root();
    static QString home() { return root() + u"/home"_s; }

    /// Whether a scan can find only processes that the tests started.
    static bool hasOwnProcesses();
    /// Whether a process that the tests start may take this user and group, as the child's step "user" does.
    static bool canBecome(int user);
    /// The folder that holds the process list of the whole machine, which "/proc" is not in the tests' own PID
    /// namespace.
    static QString machineProcessList();
    /// Runs the program as `Shell::run` does, but in the machine's own PID namespace, where "/proc" is its process
    /// list, and with the test's environment. Only for a program that reads and changes nothing of the machine.
    static ShellOutcome runOnMachine(const QString &executable, const QStringList &arguments,
                                     std::chrono::milliseconds timeout, const ShellOptions &options = {});

private:
    std::optional<QTemporaryDir> m_folder;
};

/// Opens a test that ends what it finds by scanning, or that counts on seeing no other process.
#define REQUIRE_OWN_PROCESSES()                                                                                        \
    if (!Sandbox::hasOwnProcesses())                                                                                   \
    GTEST_SKIP() << "This system gives the tests no PID namespace."

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << testing::PrintToString(bytes.toStdString());
}

inline std::ostream &operator<<(std::ostream &out, const QString &text)
{
    return out << text.toStdString();
}

/// Matches a QString that contains the text.
MATCHER_P(Says, text, "")
{
    return arg.contains(QString(text));
}
