#include "scan/RemoteFetcher.h"

#include "base/Log.h"
#include "scan/Git.h"

#include <QDeadlineTimer>
#include <QHash>

#include <mutex>
#include <thread>

namespace {

struct Fetch {
    Git git;
    QString branch;
};

Result<> run(const Fetch &fetch)
{
    const auto commands = fetch.git.ownConfigurationKeys(
        uR"(^(core\.(sshcommand|alternaterefscommand)|credential\.(.*\.)?helper|remote\.origin\.(uploadpack|vcs))$)"_s);
    if (!commands)
        return Failure{commands.error()};
    if (!commands->isEmpty())
        return Failure{u"it would run the command that the repository sets in "_s + commands->first()};

    const auto output =
        fetch.git.output({u"fetch"_s, u"--quiet"_s, u"--no-tags"_s, u"--no-prune"_s, u"--no-recurse-submodules"_s,
                          u"--no-auto-gc"_s, u"--no-write-fetch-head"_s, u"--no-write-commit-graph"_s, u"--refmap="_s,
                          u"origin"_s, u"+refs/heads/%1:refs/remotes/origin/%1"_s.arg(fetch.branch)},
                         {{u"GIT_ALLOW_PROTOCOL"_s, u"file:git:http:https:ssh"_s},
                          {u"GIT_PROXY_COMMAND"_s, qEnvironmentVariable("GIT_PROXY_COMMAND")}});
    // Git's own words may quote the remote's address with a token in it.
    if (!output)
        return Failure{u"git fetch failed"_s};
    return {};
}

} // namespace

/// Shared with the worker, which may outlive the fetcher.
struct RemoteFetcher::Queue {
    std::chrono::milliseconds interval;
    std::mutex mutex;
    QList<Fetch> waiting;
    /// By folder. It never expires while the repository is queued or being fetched.
    QHash<QString, QDeadlineTimer> rest;
    bool hasWorker = false;

    void work()
    {
        std::unique_lock lock(mutex);
        while (!waiting.isEmpty()) {
            const Fetch fetch = waiting.takeFirst();
            lock.unlock();
            if (const auto result = run(fetch); !result)
                Log::info(u"%1 was not fetched: %2"_s.arg(fetch.git.folder, result.error()));
            lock.lock();
            rest[fetch.git.folder] = QDeadlineTimer(interval);
        }
        hasWorker = false;
    }
};

RemoteFetcher::RemoteFetcher(std::chrono::milliseconds interval, std::chrono::milliseconds timeout)
    : m_timeout(timeout), m_queue(std::make_shared<Queue>(interval))
{
}

RemoteFetcher::~RemoteFetcher()
{
    const std::scoped_lock lock(m_queue->mutex);
    m_queue->waiting.clear();
}

void RemoteFetcher::request(const Programs &programs, const QString &folder, const QString &branch)
{
    const std::scoped_lock lock(m_queue->mutex);
    QDeadlineTimer &rest = m_queue->rest[folder];
    if (!rest.hasExpired())
        return;
    rest = QDeadlineTimer(QDeadlineTimer::Forever);
    m_queue->waiting.append({{programs, folder, m_timeout}, branch});
    if (!std::exchange(m_queue->hasWorker, true))
        std::thread(&Queue::work, m_queue).detach();
}

bool RemoteFetcher::isIdle() const
{
    const std::scoped_lock lock(m_queue->mutex);
    return !m_queue->hasWorker;
}
