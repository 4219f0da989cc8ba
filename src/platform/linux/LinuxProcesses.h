#pragma once

#include "platform/Places.h"
#include "platform/Processes.h"

#include <memory>

/// The processes as /proc tells them.
std::shared_ptr<Processes> linuxProcesses(const Places &places);
