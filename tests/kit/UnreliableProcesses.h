#pragma once

#include "platform/Host.h"
#include "platform/Processes.h"

#include <atomic>
#include <climits>

/// The real processes, with the failures that a test cannot bring about for real.
class UnreliableProcesses : public Processes
{
public:
    explicit UnreliableProcesses(std::shared_ptr<Processes> real) : m_real(std::move(real)) {}

    /// Puts one in front of the host's own. It lives as long as the host.
    static UnreliableProcesses &install(Host &host)
    {
        const auto unreliable = std::make_shared<UnreliableProcesses>(host.processes);
        host.processes = unreliable;
        return *unreliable;
    }

    /// It is listed, but cannot be inspected.
    std::atomic<int> unreadablePID = 0;
    /// How many more times the table can be read, whole or by the identities alone.
    std::atomic<int> readableTables = INT_MAX;
    std::atomic<bool> refusesToResume = false;

    std::optional<QList<ProcessRecord>> processTable() override
    {
        return readableTables-- > 0 ? m_real->processTable() : std::nullopt;
    }
    std::optional<QList<ProcessIdentity>> processIdentities() override
    {
        return readableTables-- > 0 ? m_real->processIdentities() : std::nullopt;
    }
    std::optional<ProcessRecord> inspect(int pid) override
    {
        return pid == unreadablePID ? std::nullopt : m_real->inspect(pid);
    }
    SignalOutcome signal(const ProcessIdentity &process, Signal signal) override
    {
        return signal == Signal::resume && refusesToResume ? SignalOutcome::refused : m_real->signal(process, signal);
    }

    bool processIsMissing(int pid) override { return m_real->processIsMissing(pid); }
    std::optional<QHash<int, ProcessUsage>> usage() override { return m_real->usage(); }
    MachineSample sample() override { return m_real->sample(); }
    std::optional<QList<ListeningPort>> listeningPorts() override { return m_real->listeningPorts(); }
    QHash<int, QString> workingDirectories(const QList<int> &pids) override { return m_real->workingDirectories(pids); }
    QHash<int, QStringList> processArguments(const QList<int> &pids) override { return m_real->processArguments(pids); }
    QHash<int, HeldFiles> heldFiles(const QList<int> &pids) override { return m_real->heldFiles(pids); }
    ProcessView viewOf(int pid) override { return m_real->viewOf(pid); }
    QHash<int, WorkingFolder> workingFolders(const QList<int> &pids) override { return m_real->workingFolders(pids); }
    std::optional<QList<Mount>> mountsOf(int pid) override { return m_real->mountsOf(pid); }
    QString owningApp(const ProcessRecord &process) override { return m_real->owningApp(process); }

private:
    std::shared_ptr<Processes> m_real;
};
