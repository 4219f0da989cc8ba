#pragma once

#include "base/FileDescriptor.h"

#include <QSocketNotifier>

#include <functional>

/// Calls back from the event loop when bytes were written to a pipe. The pipe must not block.
class Knocks
{
public:
    Knocks(FileDescriptor pipe, const std::function<void()> &onKnock);

private:
    FileDescriptor m_pipe;
    QSocketNotifier m_notifier;
};

/// False when nothing could be written. A signal handler may call it.
bool knockAt(int pipe);
