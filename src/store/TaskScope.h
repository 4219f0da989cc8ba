#pragma once

#include "store/Published.h"

#include <QCoroTask>
#include <QMap>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

/// The base of an object whose methods are coroutines. They await only what is declared here, and each other. When the
/// object goes, each of them is unwound from its await, so no code after an await ever meets a destroyed object.
class TaskScope : public Observable
{
public:
    TaskScope();
    ~TaskScope() override;

    /// Whether a worker of any scope still runs. Static objects must not be destroyed under it, so a program that ends
    /// now leaves through `std::_Exit`.
    static bool hasRunningWorkers();

protected:
    /// Calls `work(arguments...)` on a thread of its own and gives its result. The thread gets copies and may outlive
    /// this object, so `work` must not capture `this` or a reference.
    template<typename Work, typename... Arguments>
    auto background(Work work, Arguments... arguments)
    {
        return run(Ending::mayBeAbandoned, std::bind_front(std::move(work), std::move(arguments)...));
    }

    /// The same for work that must not be cut in half, such as moving a folder: quitting waits for it.
    template<typename Work, typename... Arguments>
    auto uninterrupted(Work work, Arguments... arguments)
    {
        return run(Ending::isAwaited, std::bind_front(std::move(work), std::move(arguments)...));
    }

    QCoro::Task<> sleep(std::chrono::milliseconds duration);

    /// Waits until the condition holds, looking again after each `interval`. False when the limit passed first.
    QCoro::Task<bool> until(std::function<bool()> condition,
                            std::optional<std::chrono::milliseconds> limit = std::nullopt,
                            std::chrono::milliseconds interval = std::chrono::milliseconds(20));

    /// Unwinds every coroutine and waits for the workers. The destructor of the derived class calls it first, while
    /// the members that the coroutines' locals refer to still exist.
    void endTasks();

private:
    enum class Ending { mayBeAbandoned, isAwaited };
    struct Workers;

    /// Suspends a coroutine until the ticket that `start` is given is handed to `wake`.
    struct Suspension {
        TaskScope *scope;
        std::function<void(quint64 ticket)> start;

        bool await_ready() const { return scope->m_isEnding; }
        void await_suspend(std::coroutine_handle<> coroutine) const;
        void await_resume() const;
    };

    template<typename Work, typename Value = std::invoke_result_t<Work &>>
    QCoro::Task<Value> run(Ending ending, Work work)
    {
        if constexpr (std::is_void_v<Value>) {
            co_await onWorker(ending, std::move(work));
        } else {
            const auto result = std::make_shared<std::optional<Value>>();
            co_await onWorker(ending, [result, work = std::move(work)]() mutable { result->emplace(work()); });
            co_return std::move(**result);
        }
    }

    QCoro::Task<> onWorker(Ending ending, std::function<void()> work);
    void startWorker(Ending ending, std::function<void()> work, quint64 ticket);
    void wake(quint64 ticket);

    std::shared_ptr<Workers> m_workers;
    QMap<quint64, std::coroutine_handle<>> m_suspended;
    quint64 m_lastTicket = 0;
    bool m_isEnding = false;
};
