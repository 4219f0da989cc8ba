#pragma once

#include "base/FileDescriptor.h"

#include <QStringList>

#include <memory>

/// A real process that a test started; see child/main.cpp for the steps. It is killed when the test is done with it.
class Child
{
public:
    /// One running process.
    struct Running {
        int pid = 0;
        int port = 0;

        bool isAlive() const;
        bool isStopped() const;
    };

    /// Starts the stand-in program under `name` in `folder`, and returns once it and all it spawns are ready.
    Child(const QString &name, const QString &folder, const QStringList &steps = {});
    ~Child();

    /// The stand-in program under this name, for the step "spawn".
    static QString program(const QString &name);
    /// Starts it beside `path`, which it reaches by `step` ("map", "load", "bind-socket" or "watch") under a name that
    /// leads nowhere from `then`, the folder to which it goes next. Makes first what the step finds there.
    static std::shared_ptr<Child> reaching(const QString &name, const QString &step, const QString &path,
                                           const QString &then);

    int pid() const { return m_running.first().pid; }
    int port() const { return m_running.first().port; }
    bool isAlive() const { return m_running.first().isAlive(); }
    bool isStopped() const { return m_running.first().isStopped(); }
    /// The process that its first, second… "spawn" started.
    Running spawned(int depth = 1) const { return m_running.at(depth); }

private:
    /// The process that the test started itself, 0 when it could not be started.
    int m_started = 0;
    QList<Running> m_running;
    std::vector<FileDescriptor> m_handles;
};
