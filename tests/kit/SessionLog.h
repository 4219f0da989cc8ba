#pragma once

#include <string>

/// The session log, open in the test's log folder for as long as this lives.
class SessionLog
{
public:
    SessionLog();
    ~SessionLog();
    SessionLog(const SessionLog &) = delete;
    SessionLog &operator=(const SessionLog &) = delete;

    /// All lines so far.
    std::string text() const;
};
