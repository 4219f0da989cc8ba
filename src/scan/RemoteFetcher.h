#pragma once

#include "base/Literals.h"
#include "platform/Programs.h"

#include <memory>

/// Keeps merge targets fresh in the background, one repository at a time. Nobody waits for it, not even its destructor:
/// that drops what is queued and lets a fetch in flight end by itself.
class RemoteFetcher
{
public:
    /// `interval` is the least time between two fetches of one repository.
    explicit RemoteFetcher(std::chrono::milliseconds interval = 600s, std::chrono::milliseconds timeout = 60s);
    ~RemoteFetcher();
    Q_DISABLE_COPY_MOVE(RemoteFetcher)

    /// Queues a fetch of origin's branch into the repository at `folder`, unless it is too soon. Any thread
    /// may call it.
    void request(const Programs &programs, const QString &folder, const QString &branch);
    bool isIdle() const;

private:
    struct Queue;

    std::chrono::milliseconds m_timeout;
    std::shared_ptr<Queue> m_queue;
};
