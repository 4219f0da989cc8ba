#pragma once

#include <chrono>
#include <functional>

/// Runs the event loop until the condition holds. False when it never did. The limit is only there to end a failing
/// test, so it is generous.
[[nodiscard]] bool waitUntil(const std::function<bool()> &condition,
                             std::chrono::milliseconds limit = std::chrono::seconds(60));
