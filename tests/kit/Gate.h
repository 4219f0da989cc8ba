#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

/// Holds workers at one point for as long as a test wants. It starts open, and its copies are the same gate.
class Gate
{
public:
    void close() const { setOpen(false); }
    void open() const { setOpen(true); }

    /// The worker's side: blocks while the gate is closed.
    void pass() const
    {
        std::unique_lock lock(m_shared->mutex);
        ++m_shared->arrivals;
        m_shared->opened.wait(lock, [this] { return m_shared->isOpen; });
    }

    /// How many have come to the gate so far, whether or not they are through.
    int arrivals() const
    {
        const std::scoped_lock lock(m_shared->mutex);
        return m_shared->arrivals;
    }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable opened;
        bool isOpen = true;
        int arrivals = 0;
    };

    void setOpen(bool isOpen) const
    {
        const std::scoped_lock lock(m_shared->mutex);
        m_shared->isOpen = isOpen;
        m_shared->opened.notify_all();
    }

    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};
