#include "store/TaskScope.h"

#include "base/Literals.h"

#include <QDeadlineTimer>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

/// How long the end of a scope waits for work that may be abandoned.
constexpr auto gracePeriod = 2s;

/// Unwinds a coroutine. It ends in the outermost task, which nobody asks for its result.
struct ScopeEnded {
};

std::atomic<int> runningWorkerCount = 0;

/// Held while a worker posts its wake-up, and taken by the wake-up before it reads anything. Qt's event queue already
/// puts what the worker did before the wake-up, but with a lock that a thread sanitizer cannot see in a Qt built
/// without it; this one it sees.
std::mutex postingWakeUp;

} // namespace

/// What a scope shares with threads that may outlive it.
struct TaskScope::Workers {
    std::mutex mutex;
    std::condition_variable oneEnded;
    TaskScope *scope = nullptr;
    int abandonableCount = 0;
    int awaitedCount = 0;

    int &count(Ending ending) { return ending == Ending::isAwaited ? awaitedCount : abandonableCount; }
};

TaskScope::TaskScope() : m_workers(std::make_shared<Workers>())
{
    m_workers->scope = this;
}

TaskScope::~TaskScope()
{
    endTasks();
}

bool TaskScope::hasRunningWorkers()
{
    return runningWorkerCount > 0;
}

QCoro::Task<> TaskScope::sleep(std::chrono::milliseconds duration)
{
    const auto startTimer = [&](quint64 ticket) {
        QTimer::singleShot(duration, Qt::PreciseTimer, this, [this, ticket] { wake(ticket); });
    };
    co_await Suspension{this, startTimer};
}

QCoro::Task<bool> TaskScope::until(std::function<bool()> condition, std::optional<std::chrono::milliseconds> limit,
                                   std::chrono::milliseconds interval)
{
    const auto deadline = limit ? QDeadlineTimer(*limit) : QDeadlineTimer(QDeadlineTimer::Forever);
    while (!condition()) {
        if (deadline.hasExpired())
            co_return false;
        co_await sleep(interval);
    }
    co_return true;
}

void TaskScope::endTasks()
{
    if (std::exchange(m_isEnding, true))
        return;
    while (!m_suspended.isEmpty())
        wake(m_suspended.lastKey());

    std::unique_lock lock(m_workers->mutex);
    m_workers->scope = nullptr;
    m_workers->oneEnded.wait_for(lock, gracePeriod, [this] { return m_workers->abandonableCount == 0; });
    m_workers->oneEnded.wait(lock, [this] { return m_workers->awaitedCount == 0; });
}

void TaskScope::Suspension::await_suspend(std::coroutine_handle<> coroutine) const
{
    const quint64 ticket = ++scope->m_lastTicket;
    scope->m_suspended.insert(ticket, coroutine);
    start(ticket);
}

void TaskScope::Suspension::await_resume() const
{
    if (scope->m_isEnding)
        throw ScopeEnded();
}

QCoro::Task<> TaskScope::onWorker(Ending ending, std::function<void()> work)
{
    co_await Suspension{this, [&](quint64 ticket) { startWorker(ending, std::move(work), ticket); }};
}

// The work blocks on other programs for most of its time, so a pool would only let hung jobs starve the rest.
void TaskScope::startWorker(Ending ending, std::function<void()> work, quint64 ticket)
{
    const std::scoped_lock lock(m_workers->mutex);
    ++m_workers->count(ending);
    ++runningWorkerCount;
    std::thread([workers = m_workers, ending, work = std::move(work), ticket]() mutable {
        std::exchange(work, nullptr)();

        const std::scoped_lock lock(workers->mutex, postingWakeUp);
        if (TaskScope *const scope = workers->scope) {
            QMetaObject::invokeMethod(
                scope,
                [scope, ticket] {
                    postingWakeUp.lock();
                    postingWakeUp.unlock();
                    scope->wake(ticket);
                },
                Qt::QueuedConnection);
        }
        --workers->count(ending);
        --runningWorkerCount;
        workers->oneEnded.notify_all();
    }).detach();
}

void TaskScope::wake(quint64 ticket)
{
    if (const auto coroutine = m_suspended.take(ticket))
        coroutine.resume();
}
