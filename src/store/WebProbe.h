#pragma once

#include <QString>

#include <optional>

/// "http" or "https" when the port answers a HEAD request on the loopback host in that way. It blocks for a moment.
std::optional<QString> probeWebScheme(int port);
