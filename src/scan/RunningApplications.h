#pragma once

#include "platform/Host.h"

#include <QSet>

#include <optional>

/// The bundle identifiers of those applications whose storage we know and of which the user runs any part. Nothing
/// when the process list cannot be read.
std::optional<QSet<QString>> runningApplications(const Host &host);
