#include "app/Knocks.h"

#include <array>

#include <unistd.h>

Knocks::Knocks(FileDescriptor pipe, const std::function<void()> &onKnock)
    : m_pipe(std::move(pipe)), m_notifier(m_pipe.get(), QSocketNotifier::Read)
{
    QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this, onKnock] {
        std::array<char, 256> knocks{};
        if (::read(m_pipe.get(), knocks.data(), knocks.size()) > 0)
            onKnock();
    });
}

bool knockAt(int pipe)
{
    return ::write(pipe, "\n", 1) == 1;
}
